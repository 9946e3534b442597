/*
 * Sounds an emergency or drill signal over the bells, from its start to its end. start() and
 * resumeAfterRestart() meet in begin(), which stops the bells, holds the schedule, picks the file
 * and the outputs, raises the volume, saves the state and starts the first sounding. From then on
 * the rhythm timer drives onPhaseEnd(), which switches between sound and pause until the count is
 * reached or stop() is called; both lead to end(), which undoes what begin() set up. Sounding,
 * silence and failure handling all work on the outputs chosen in begin().
 */
#include "emergencysignal.h"

#include "common/clock.h"
#include "common/prompter.h"
#include "common/systemlog.h"
#include "common/timer.h"
#include "playback/mediaplayer.h"
#include "playback/playtarget.h"
#include "playback/signaltones.h"
#include "settings/inifile.h"
#include "settings/zonetable.h"
#include "system/mixer.h"

#include <QDir>

#include <algorithm>

namespace {

// The signal loops its file for the whole on part, however short the file.
constexpr int LoopCount = 10000;
constexpr int FullVolume = 0; // the player's attenuation

const QString KindKey = QStringLiteral("signal");
const QString DrillKey = QStringLiteral("drill");
const QString SinceKey = QStringLiteral("since");
const QString SourceKey = QStringLiteral("source");
const QString LevelBeforeKey = QStringLiteral("volumebefore");
const QString ZonesKey = QStringLiteral("zones");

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
    listenTo(m_player);
}

EmergencySignal::~EmergencySignal() = default;

// Used for the default player and for each zone player as it is made. The connection carries the
// player along, so that onPlayFailed() can tell which output failed.
void EmergencySignal::listenTo(MediaPlayer *player)
{
    player->setStartupOptions(true, true);
    connect(player, &MediaPlayer::playFailed, this,
            [this, player](const QString &file, const QString &reason, bool wholePlay) {
                onPlayFailed(player, file, reason, wholePlay);
            });
}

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
    // The fixed sources are compared with the untranslated text, since that is what the log and
    // bell.ini hold. These literals must stay equal to those the source functions return, or the
    // text is shown untranslated.
    for (const char *name : fixed) {
        if (source == QString::fromUtf8(name))
            return tr(name);
    }
    // Called with an empty name, webSource() gives the bare prefix, so "网页：office" is cut after
    // three characters and "office" goes into the translated text as it is.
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
    const QString text =
        (m_drill ? tr("演练信号：%1  %2 起  来源：%3") : tr("紧急信号：%1  %2 起  来源：%3"))
            .arg(shownSignalName(m_kind, m_drill), timeText(m_startedAt), shownSource(m_source));
    if (m_zones.isEmpty())
        return text;
    return text + tr("  区域：%1").arg(ZoneTable::displayNames(m_zones));
}

QStringList EmergencySignal::zoneNames() const
{
    QStringList names;
    for (const Zone &zone : ZoneTable::read(*m_context.settings).configured())
        names << zone.name;
    return names;
}

QString EmergencySignal::soundingFile() const
{
    return m_outputs.isEmpty() ? m_file : m_outputs.first().file;
}

QString EmergencySignal::defaultTone(SignalKind kind) const
{
    return QDir(m_toneFolder).filePath(SignalTones::fileName(int(kind)));
}

bool EmergencySignal::request(SignalKind kind, bool drill, const QString &source,
                              const QStringList &zones)
{
    // A drill skips the question because the first condition already fails. Any answer but yes,
    // such as a closed window that does not report yes, starts nothing and logs nothing.
    if (!drill && m_context.prompter->message(confirmationText(kind), tr("Zorvane音乐打铃系统"),
                                              Prompter::Buttons::YesNo) != Prompter::Answer::Yes)
        return false;
    start(kind, drill, source, zones);
    return true;
}

void EmergencySignal::start(SignalKind kind, bool drill, const QString &source,
                            const QStringList &zones)
{
    // The old signal's end is logged while the members still describe it. end() is not called
    // here, so the schedule stays held and the volume stays raised from one signal to the next.
    if (m_active) {
        const QString how =
            kind == SignalKind::AllClear
                ? QStringLiteral("解除")
                : QStringLiteral("被") + signalName(kind, drill) + QStringLiteral("取代");
        log(QStringLiteral("紧急信号结束：") + signalName() + QStringLiteral("（") + how +
            QStringLiteral("，来源：") + source + QStringLiteral("）"));
    }
    const QString where =
        zones.isEmpty() ? QString() : QStringLiteral("，区域：") + ZoneTable::displayNames(zones);
    log(QStringLiteral("发出紧急信号：") + signalName(kind, drill) + QStringLiteral("（来源：") +
        source + where + QStringLiteral("）"));
    begin(kind, drill, source, zones, m_context.clock->now());
}

void EmergencySignal::stop(const QString &source)
{
    if (!m_active)
        return;
    // The line is written before end(), so the log has the reason before the schedule is let go.
    log(QStringLiteral("紧急信号结束：") + signalName() + QStringLiteral("（停止信号，来源：") +
        source + QStringLiteral("）"));
    end();
}

void EmergencySignal::resumeAfterRestart()
{
    const QStringList values = m_context.settings->readValues(
        stateSection(), {KindKey, DrillKey, SinceKey, SourceKey, LevelBeforeKey, ZonesKey});
    bool ok = false;
    const int kind = values[0].trimmed().toInt(&ok);
    // clearState() leaves the kind empty, which is no number, so a signal that ended properly is
    // not taken up again. A number outside 0 to 3 is ignored as well.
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
    // Set before begin(), because raiseVolume() hands it on as the volume to return to. Without it
    // the level the earlier run had raised could be taken for the operator's own.
    m_levelBefore = levelBefore;
    // begin() is called directly, not start(), to keep the first start time. The count is not
    // saved, so a signal of three soundings sounds all three again.
    begin(SignalKind(kind), drill, values[3], ZoneTable::splitNames(values[5]), since);
}

void EmergencySignal::begin(SignalKind kind, bool drill, const QString &source,
                            const QStringList &zones, const QDateTime &since)
{
    MediaPlayer *bells = m_context.player;
    if (bells && bells->playState() == MediaPlayer::Playing)
        bells->stop();
    if (m_hold)
        m_hold(true);
    // This has to come before chooseOutputs(), which clears the list of outputs; a player of the
    // old signal that the new one does not use would otherwise sound on.
    silence(); // a signal it replaces, in whichever zones that one sounded

    m_active = true;
    m_kind = kind;
    m_drill = drill;
    m_source = source;
    m_startedAt = since;
    QStringList problems;
    m_pattern = EmergencyPattern::read(*m_context.settings, kind, &problems);
    for (const QString &problem : std::as_const(problems))
        log(problem);
    // The order from here on matters: the outputs copy the chosen file, the volume is raised on
    // the sinks of those outputs, and the saved state needs both the zones and the volume found
    // before raising. The first sounding comes after that, at the raised level.
    m_file = chooseFile(m_pattern);
    m_zones = chooseOutputs(zones);
    m_soundings = 0;
    raiseVolume();
    saveState();
    soundOn();
    Q_EMIT changed();
}

QString EmergencySignal::chooseFile(const EmergencyPattern &pattern)
{
    // Stays true unless the school's own file is accepted. onPlayFailed() relies on it to know
    // whether there is still a tone to fall back to.
    m_onDefaultTone = true;
    if (pattern.file.isEmpty())
        return defaultTone(pattern.kind);
    const PlayTarget::Parsed parsed = PlayTarget::parse(pattern.file);
    const PlayTarget::Kind kind = parsed.kind;
    // Anything but a single sound file is refused, with a log line that tells a missing file from
    // one of another type.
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

// The outputs of the zones named (every zone when none is, or when none of
// them is there any more), each output once. Returns the zones it sounds in,
// none for every zone.
QStringList EmergencySignal::chooseOutputs(const QStringList &zones)
{
    const ZoneTable table = ZoneTable::read(*m_context.settings);
    QList<Zone> chosen = table.targeted(zones);
    QStringList named = zones;
    // An emergency must not go unheard because zones were renamed or removed, so the signal then
    // goes to every zone and the names are dropped.
    if (chosen.isEmpty()) {
        log(QStringLiteral("所选区域（") + ZoneTable::displayNames(zones) +
            QStringLiteral("）都已不存在，紧急信号在所有区域发出"));
        chosen = table.zones();
        named.clear();
    }
    // Names no longer in the table are taken out, so the status text and the saved state list
    // zones that still exist. With A and B asked for and B gone, A is returned.
    for (const QString &unknown : table.unknownNames(named))
        named.removeAll(unknown);
    m_outputs.clear();
    for (const Zone &zone : std::as_const(chosen)) {
        MediaPlayer *player = playerFor(zone);
        if (!player) {
            log(QStringLiteral("区域“%1”没有可用的声音输出，那里听不到紧急信号").arg(zone.name));
            continue;
        }
        // Zones with the same output get the same player from playerFor(). Such an output is
        // entered once and collects the names of its zones; entering it twice would stop and
        // restart the player at each sounding.
        auto same =
            std::find_if(m_outputs.begin(), m_outputs.end(),
                         [player](const Output &output) { return output.player == player; });
        if (same == m_outputs.end()) {
            Output output;
            output.player = player;
            output.sink = zone.sink();
            output.file = m_file;
            output.onDefaultTone = m_onDefaultTone;
            same = m_outputs.insert(m_outputs.end(), output);
        }
        if (!zone.name.isEmpty())
            same->zones << zone.name;
    }
    return named;
}

MediaPlayer *EmergencySignal::playerFor(const Zone &zone)
{
    if (zone.kind() == Zone::Kind::DefaultOutput)
        return m_player;
    // Players are kept by output, not by zone name, and are used again by later signals. A failed
    // creation is not kept, so the next signal asks the factory again.
    const QString key = zone.outputKey();
    if (MediaPlayer *player = m_zonePlayers.value(key))
        return player;
    MediaPlayer *player = m_playerFactory ? m_playerFactory(zone) : nullptr;
    if (!player)
        return nullptr;
    // The signal owns the player from here on, and it is deleted along with it as a QObject child.
    player->setParent(this);
    listenTo(player);
    m_zonePlayers.insert(key, player);
    return player;
}

QString EmergencySignal::zonePrefix(const Output &output)
{
    if (output.zones.isEmpty())
        return {};
    return QStringLiteral("区域“") + ZoneTable::displayNames(output.zones) + QStringLiteral("”：");
}

// Every output in the same call: the zones begin together.
void EmergencySignal::soundOn()
{
    // Done before the players start, so that a sounding does not begin at a volume lowered during
    // the pause.
    keepVolumeUp();
    for (Output &output : m_outputs)
        soundOn(output);
    m_sounding = true;
    m_phase->setInterval(m_pattern.onSeconds * 1000);
}

void EmergencySignal::soundOn(Output &output)
{
    MediaPlayer *player = output.player;
    // A player still in its loop is stopped first, so the file begins anew. This happens when
    // there is no pause between soundings or when a signal is replaced.
    if (player->playState() == MediaPlayer::Playing)
        player->stop();
    player->setRepeatCount(LoopCount);
    player->setFile(output.file);
    player->setVolume(FullVolume);
}

void EmergencySignal::silence()
{
    for (const Output &output : std::as_const(m_outputs))
        output.player->stop();
}

void EmergencySignal::onPhaseEnd()
{
    // The timer serves both parts of the rhythm, and m_sounding tells which one has just run out.
    // After a pause nothing is counted.
    if (!m_sounding) {
        soundOn();
        return;
    }
    ++m_soundings;
    // The count is checked before the pause, so the last sounding has no silence after it. With 8
    // seconds on, 4 off and 3 times, the signal ends after 8+4+8+4+8 = 32 seconds. A count of 0
    // skips the check.
    if (m_pattern.times > 0 && m_soundings >= m_pattern.times) {
        log(signalName() + QStringLiteral("信号已播完，打铃计划从现在继续"));
        end();
        return;
    }
    // Without a pause the next sounding starts here and m_sounding stays true, so the next timeout
    // is counted as a sounding too.
    if (m_pattern.offSeconds == 0) {
        soundOn();
        return;
    }
    silence();
    m_sounding = false;
    m_phase->setInterval(m_pattern.offSeconds * 1000);
}

void EmergencySignal::end()
{
    m_phase->setInterval(0);
    m_sounding = false;
    // Cleared before the players are touched, so a failure reported while they are stopped or lose
    // their file is ignored by onPlayFailed().
    m_active = false;
    for (const Output &output : std::as_const(m_outputs)) {
        output.player->stop();
        output.player->setFile(QString());
    }
    m_outputs.clear();
    m_zones.clear();
    // The volume goes back after the players have stopped and before the schedule is released, so
    // the bells that follow ring at the operator's level.
    restoreVolume();
    clearState();
    if (m_hold)
        m_hold(false);
    Q_EMIT changed();
}

// A school's own file that does not decode: the program's tone sounds
// instead, in the output that told. An output that cannot sound at all (a
// zone's card unplugged) is logged once a signal; the rhythm tries it again
// at every sounding, and the other zones sound on.
void EmergencySignal::onPlayFailed(MediaPlayer *player, const QString &file, const QString &reason,
                                   bool wholePlay)
{
    // A failure that does not concern the whole play is left alone, as is one that arrives after
    // the signal has ended.
    if (!m_active || !wholePlay)
        return;
    auto output = std::find_if(m_outputs.begin(), m_outputs.end(),
                               [player](const Output &each) { return each.player == player; });
    if (output == m_outputs.end())
        return; // an output of a signal this one replaced
    // The program's tone has nothing to fall back to, so the output is left as it is. The flag
    // belongs to the output and is new with each signal, so each output logs this once a signal.
    if (output->onDefaultTone) {
        if (!output->failureLogged)
            log(zonePrefix(*output) + QStringLiteral("默认信号音 ") + file +
                QStringLiteral(" 无法播放：") + reason);
        output->failureLogged = true;
        return;
    }
    log(zonePrefix(*output) + EmergencyPattern::name(m_kind) + QStringLiteral("信号的文件 ") +
        file + QStringLiteral(" 无法播放（") + reason + QStringLiteral("），改用默认信号音"));
    // The flag is set before the new attempt, so a failure of the default tone goes to the branch
    // above and does not come back here. During a pause the new file waits for the next sounding.
    output->onDefaultTone = true;
    output->file = defaultTone(m_kind);
    if (m_sounding)
        soundOn(*output);
}

// The master volume, and the own sink of each zone the signal sounds in.
void EmergencySignal::raiseVolume()
{
    const int percent = EmergencyPattern::level(*m_context.settings);
    QString error;
    // A signal that replaces another finds the volume already raised and skips this, so the level
    // to return to remains the one from before the first signal. A failure is logged and the
    // signal sounds all the same.
    if (m_mixers && !m_level.isRaised() &&
        !m_level.raise(m_mixers(), percent, m_levelBefore, &error))
        log(QStringLiteral("无法调节主音量（") + error +
            QStringLiteral("），紧急信号按当前主音量播放"));
    for (const Output &output : std::as_const(m_outputs)) {
        if (output.sink.isEmpty() || !m_sinkMixers)
            continue;
        SignalLevel &level = m_sinkLevels[output.sink];
        // The -1 says that no earlier level is known: bell.ini keeps the master volume over a
        // restart, but not that of the zones' sinks.
        if (!level.isRaised() && !level.raise(m_sinkMixers(output.sink), percent, -1, &error))
            log(zonePrefix(output) + QStringLiteral("无法调节音量（") + error +
                QStringLiteral("），紧急信号按当前音量播放"));
    }
}

// Before every sounding: the volume lock or the operator may have lowered the
// volume meanwhile; the signal's level wins.
void EmergencySignal::keepVolumeUp()
{
    m_level.keepUp();
    for (auto &[sink, level] : m_sinkLevels)
        level.keepUp();
}

void EmergencySignal::restoreVolume()
{
    m_level.restore();
    for (auto &[sink, level] : m_sinkLevels)
        level.restore();
    // Dropped after restoring, because the next signal may use other sinks. The remembered master
    // volume is forgotten too, or a later signal would return to an outdated level.
    m_sinkLevels.clear();
    m_levelBefore = -1;
}

void EmergencySignal::saveState()
{
    const QString section = stateSection();
    // If the volume could not be raised, the value taken over from an earlier run is written again
    // and not lost. A negative value is stored as empty text, which resumeAfterRestart() reads
    // back as -1.
    const qint32 levelBefore = m_level.isRaised() ? m_level.levelBefore() : m_levelBefore;
    // The kind is stored as its enum number, so renumbering SignalKind would make a saved signal
    // resume as a different one.
    m_context.settings->writeini(
        {{section, KindKey, QString::number(int(m_kind))},
         {section, DrillKey, m_drill ? QStringLiteral("1") : QStringLiteral("0")},
         {section, SinceKey, m_startedAt.toString(Qt::ISODate)},
         {section, SourceKey, m_source},
         {section, LevelBeforeKey, levelBefore >= 0 ? QString::number(levelBefore) : QString()},
         {section, ZonesKey, ZoneTable::joinNames(m_zones)}});
}

// The empty kind is what keeps resumeAfterRestart() from starting the signal again; the other keys
// are emptied with it so that no old values remain.
void EmergencySignal::clearState()
{
    const QString section = stateSection();
    m_context.settings->writeini({{section, KindKey, QString()},
                                  {section, DrillKey, QString()},
                                  {section, SinceKey, QString()},
                                  {section, SourceKey, QString()},
                                  {section, LevelBeforeKey, QString()},
                                  {section, ZonesKey, QString()}});
}

void EmergencySignal::log(const QString &message)
{
    m_context.log->addLine(QStringLiteral("：") + message);
}
