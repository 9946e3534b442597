#include "emergencysignal.h"

#include "common/clock.h"
#include "common/prompter.h"
#include "common/systemlog.h"
#include "common/timer.h"
#include "playback/mediaplayer.h"
#include "playback/playtarget.h"
#include "playback/signaltones.h"
#include "settings/inifile.h"
#include "system/clsvolume.h"

#include <QDir>

namespace {

// The signal loops its file for the whole on part, however short the file.
constexpr int LoopCount = 10000;
constexpr int FullVolume = 0; // the player's attenuation

const QString KindKey = QStringLiteral("signal");
const QString DrillKey = QStringLiteral("drill");
const QString SinceKey = QStringLiteral("since");
const QString SourceKey = QStringLiteral("source");
const QString LevelBeforeKey = QStringLiteral("volumebefore");

QString timeText(const QDateTime &moment)
{
    return moment.time().toString(QStringLiteral("H:mm:ss"));
}

} // namespace

EmergencySignal::EmergencySignal(const BellContext &context, MediaPlayer *player,
                                 const QString &toneFolder, MixerFactory mixers, QObject *parent)
    : QObject(parent), m_context(context), m_player(player), m_toneFolder(toneFolder),
      m_mixers(std::move(mixers)), m_phase(context.clock->createTimer(this))
{
    m_phase->setObjectName(QStringLiteral("emergencyRhythm"));
    connect(m_phase, &Timer::timeout, this, &EmergencySignal::onPhaseEnd);
    m_player->setStartupOptions(true, true);
    connect(m_player, &MediaPlayer::playFailed, this, &EmergencySignal::onPlayFailed);
}

EmergencySignal::~EmergencySignal() = default;

QString EmergencySignal::signalName(SignalKind kind, bool drill)
{
    return EmergencyPattern::name(kind) + (drill ? QStringLiteral("演练") : QString());
}

QString EmergencySignal::signalName() const
{
    return signalName(m_kind, m_drill);
}

QString EmergencySignal::shownSignalName(SignalKind kind, bool drill)
{
    return drill ? tr("%1演练").arg(EmergencyPattern::shownName(kind))
                 : EmergencyPattern::shownName(kind);
}

QString EmergencySignal::shownSource(const QString &source)
{
    static const char *const fixed[] = {QT_TR_NOOP("控制面板"), QT_TR_NOOP("托盘"),
                                        QT_TR_NOOP("快捷键")};
    for (const char *name : fixed) {
        if (source == QString::fromUtf8(name))
            return tr(name);
    }
    if (source.startsWith(webSource(QString())))
        return tr("网页：%1").arg(source.mid(webSource(QString()).size()));
    if (source.startsWith(apiSource(QString())))
        return tr("接口：%1").arg(source.mid(apiSource(QString()).size()));
    return source;
}

QString EmergencySignal::confirmationText(SignalKind kind)
{
    return tr("确定要发出%1信号吗？这不是演练。").arg(EmergencyPattern::shownName(kind));
}

QString EmergencySignal::statusText() const
{
    if (!m_active)
        return {};
    return (m_drill ? tr("演练信号：%1  %2 起  来源：%3") : tr("紧急信号：%1  %2 起  来源：%3"))
        .arg(shownSignalName(m_kind, m_drill), timeText(m_startedAt), shownSource(m_source));
}

QString EmergencySignal::defaultTone(SignalKind kind) const
{
    return QDir(m_toneFolder).filePath(SignalTones::fileName(int(kind)));
}

bool EmergencySignal::request(SignalKind kind, bool drill, const QString &source)
{
    if (!drill && m_context.prompter->message(confirmationText(kind), tr("Zorvane音乐打铃系统"),
                                              Prompter::Buttons::YesNo) != Prompter::Answer::Yes)
        return false;
    start(kind, drill, source);
    return true;
}

void EmergencySignal::start(SignalKind kind, bool drill, const QString &source)
{
    if (m_active) {
        const QString how =
            kind == SignalKind::AllClear
                ? QStringLiteral("解除")
                : QStringLiteral("被") + signalName(kind, drill) + QStringLiteral("取代");
        log(QStringLiteral("紧急信号结束：") + signalName() + QStringLiteral("（") + how +
            QStringLiteral("，来源：") + source + QStringLiteral("）"));
    }
    log(QStringLiteral("发出紧急信号：") + signalName(kind, drill) + QStringLiteral("（来源：") +
        source + QStringLiteral("）"));
    begin(kind, drill, source, m_context.clock->now());
}

void EmergencySignal::stop(const QString &source)
{
    if (!m_active)
        return;
    log(QStringLiteral("紧急信号结束：") + signalName() + QStringLiteral("（停止信号，来源：") +
        source + QStringLiteral("）"));
    end();
}

void EmergencySignal::resumeAfterRestart()
{
    const QStringList values = m_context.settings->readValues(
        stateSection(), {KindKey, DrillKey, SinceKey, SourceKey, LevelBeforeKey});
    bool ok = false;
    const int kind = values[0].trimmed().toInt(&ok);
    if (!ok || kind < 0 || kind >= EmergencyPattern::KindCount)
        return;
    QDateTime since = QDateTime::fromString(values[2].trimmed(), Qt::ISODate);
    if (!since.isValid())
        since = m_context.clock->now();
    const qint32 levelBefore = values[4].trimmed().isEmpty() ? -1 : values[4].trimmed().toInt();
    const bool drill = IniFile::readsAsOne(values[1]);
    log(QStringLiteral("程序重新启动，继续发出紧急信号：") + signalName(SignalKind(kind), drill) +
        QStringLiteral("（") + timeText(since) + QStringLiteral(" 由") + values[3] +
        QStringLiteral("发出）"));
    m_levelBefore = levelBefore;
    begin(SignalKind(kind), drill, values[3], since);
}

void EmergencySignal::begin(SignalKind kind, bool drill, const QString &source,
                            const QDateTime &since)
{
    MediaPlayer *bells = m_context.player;
    if (bells && bells->playState() == MediaPlayer::Playing)
        bells->stop();
    if (m_hold)
        m_hold(true);

    m_active = true;
    m_kind = kind;
    m_drill = drill;
    m_source = source;
    m_startedAt = since;
    QStringList problems;
    m_pattern = EmergencyPattern::read(*m_context.settings, kind, &problems);
    for (const QString &problem : std::as_const(problems))
        log(problem);
    m_file = chooseFile(m_pattern);
    m_soundings = 0;
    m_toneFailureLogged = false;
    raiseVolume();
    saveState();
    soundOn();
    Q_EMIT changed();
}

QString EmergencySignal::chooseFile(const EmergencyPattern &pattern)
{
    m_onDefaultTone = true;
    if (pattern.file.isEmpty())
        return defaultTone(pattern.kind);
    const PlayTarget::Parsed parsed = PlayTarget::parse(pattern.file);
    const PlayTarget::Kind kind = parsed.kind;
    if (kind == PlayTarget::Sound) {
        m_onDefaultTone = false;
        return parsed.path;
    }
    log(EmergencyPattern::name(pattern.kind) + QStringLiteral("信号的文件 ") + pattern.file +
        (kind == PlayTarget::Missing ? QStringLiteral(" 不存在")
                                     : QStringLiteral(" 不是声音文件")) +
        QStringLiteral("，改用默认信号音"));
    return defaultTone(pattern.kind);
}

void EmergencySignal::soundOn()
{
    keepVolumeUp();
    if (m_player->playState() == MediaPlayer::Playing)
        m_player->stop();
    m_player->setRepeatCount(LoopCount);
    m_player->setFile(m_file);
    m_player->setVolume(FullVolume);
    m_sounding = true;
    m_phase->setInterval(m_pattern.onSeconds * 1000);
}

void EmergencySignal::onPhaseEnd()
{
    if (!m_sounding) {
        soundOn();
        return;
    }
    ++m_soundings;
    if (m_pattern.times > 0 && m_soundings >= m_pattern.times) {
        log(signalName() + QStringLiteral("信号已播完，打铃计划从现在继续"));
        end();
        return;
    }
    if (m_pattern.offSeconds == 0) {
        soundOn();
        return;
    }
    m_player->stop();
    m_sounding = false;
    m_phase->setInterval(m_pattern.offSeconds * 1000);
}

void EmergencySignal::end()
{
    m_phase->setInterval(0);
    m_sounding = false;
    m_active = false;
    m_player->stop();
    m_player->setFile(QString());
    restoreVolume();
    clearState();
    if (m_hold)
        m_hold(false);
    Q_EMIT changed();
}

// A school's own file that does not decode: the program's tone sounds instead.
void EmergencySignal::onPlayFailed(const QString &file, const QString &reason, bool wholePlay)
{
    if (!m_active || !wholePlay)
        return;
    if (m_onDefaultTone) {
        // Once a signal: the rhythm tries again at every sounding.
        if (!m_toneFailureLogged)
            log(QStringLiteral("默认信号音 ") + file + QStringLiteral(" 无法播放：") + reason);
        m_toneFailureLogged = true;
        return;
    }
    log(EmergencyPattern::name(m_kind) + QStringLiteral("信号的文件 ") + file +
        QStringLiteral(" 无法播放（") + reason + QStringLiteral("），改用默认信号音"));
    m_onDefaultTone = true;
    m_file = defaultTone(m_kind);
    if (m_sounding)
        soundOn();
}

void EmergencySignal::raiseVolume()
{
    if (!m_mixers || m_volume)
        return;
    m_volume = std::make_unique<clsVolume>(m_mixers());
    m_volume->meOpenMixer();
    if (m_volume->prMixerErr() != 0) {
        log(QStringLiteral("无法调节主音量（") + m_volume->mixer()->errorString() +
            QStringLiteral("），紧急信号按当前主音量播放"));
        m_volume.reset();
        return;
    }
    const qint64 maximum = m_volume->prSpeakerMaxVolume();
    m_levelWanted = qint32(maximum * EmergencyPattern::level(*m_context.settings) / 100);
    if (m_levelBefore < 0)
        m_levelBefore = m_volume->prSpeakerVolume();
}

// Before every sounding: the volume lock or the operator may have lowered the
// master volume meanwhile; the signal's level wins.
void EmergencySignal::keepVolumeUp()
{
    if (m_volume && m_volume->prSpeakerVolume() < m_levelWanted)
        m_volume->setPrSpeakerVolume(m_levelWanted);
}

void EmergencySignal::restoreVolume()
{
    if (m_volume && m_levelBefore >= 0 && m_levelBefore < m_levelWanted)
        m_volume->setPrSpeakerVolume(m_levelBefore);
    m_volume.reset();
    m_levelBefore = -1;
}

void EmergencySignal::saveState()
{
    const QString section = stateSection();
    m_context.settings->writeini(
        {{section, KindKey, QString::number(int(m_kind))},
         {section, DrillKey, m_drill ? QStringLiteral("1") : QStringLiteral("0")},
         {section, SinceKey, m_startedAt.toString(Qt::ISODate)},
         {section, SourceKey, m_source},
         {section, LevelBeforeKey,
          m_levelBefore >= 0 ? QString::number(m_levelBefore) : QString()}});
}

void EmergencySignal::clearState()
{
    const QString section = stateSection();
    m_context.settings->writeini({{section, KindKey, QString()},
                                  {section, DrillKey, QString()},
                                  {section, SinceKey, QString()},
                                  {section, SourceKey, QString()},
                                  {section, LevelBeforeKey, QString()}});
}

void EmergencySignal::log(const QString &message)
{
    m_context.log->addLine(QStringLiteral("：") + message);
}
