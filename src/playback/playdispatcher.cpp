/*
 * Turns a play request into starts on one timed play per sound output, after checking whether it
 * may sound at all. Each start goes through playIn(), which picks the outputs of the request's
 * zones, resolves the target to a file, restores volumes and only then starts the players. Two
 * keys built from the request link calls made at different times: one remembers what prepare()
 * readied, the other what playAhead() already started. Reports of the timed plays come back as
 * signals for rows of today's list.
 */
#include "playdispatcher.h"

#include "common/systemlog.h"
#include "playback/belltable.h"
#include "playback/mediaplayer.h"
#include "playback/playtarget.h"
#include "playback/timedplay.h"

#include <QProcess>

// The context's clock, state and log are dereferenced here, so they must be set. The bell table is
// only pointed to and must outlive this object.
PlayDispatcher::PlayDispatcher(const BellContext &context, const BellTable *bells, QObject *parent)
    : QObject(parent), m_context(context), m_bells(bells),
      m_timedPlay(new TimedPlay(*context.clock, context.player, context.log, this)),
      m_folderPlaylist(*context.state, *context.clock, *context.log)
{
    connectReports(m_timedPlay);
}

void PlayDispatcher::connectReports(TimedPlay *play)
{
    connect(play, &TimedPlay::played, this, [this](int position) {
        // The count is asked when the report arrives, not when the play began, so a row beyond a
        // list that has since become shorter is dropped.
        if (isTodaysItem(position))
            Q_EMIT itemPlayed(position);
    });
    connect(play, &TimedPlay::failed, this, [this](int position) {
        if (isTodaysItem(position))
            Q_EMIT itemFailed(position);
    });
}

void PlayDispatcher::setZones(const ZoneTable &zones)
{
    m_zones = zones;
    // The name is cleared first, so the default output doesn't keep the name of a zone that is no
    // longer configured.
    m_timedPlay->setZoneName({});
    // Looking up each zone also creates its player, so that happens here rather than at the zone's
    // first play.
    for (const Zone &zone : m_zones.configured()) {
        if (TimedPlay *play = timedPlayFor(zone))
            play->setZoneName(zone.name);
    }
}

TimedPlay *PlayDispatcher::timedPlayFor(const Zone &zone)
{
    if (zone.kind() == Zone::Kind::DefaultOutput)
        return m_timedPlay;
    // Keyed by output, not by zone name: two zones on one output share a player, and so a stop
    // timer and fade.
    const QString key = zone.outputKey();
    if (TimedPlay *play = m_zonePlays.value(key))
        return play;
    // A missing player isn't remembered, so the factory is asked again at the next lookup.
    MediaPlayer *player = m_playerFactory ? m_playerFactory(zone) : nullptr;
    if (!player)
        return nullptr;
    // The dispatcher takes ownership of the player the factory made.
    player->setParent(this);
    auto *play = new TimedPlay(*m_context.clock, player, m_context.log, this);
    play->setZoneName(zone.name);
    connectReports(play);
    m_zonePlays.insert(key, play);
    return play;
}

// Each output once, in the order of the zones.
QList<TimedPlay *> PlayDispatcher::timedPlaysFor(const PlayRequest &request, Lead lead)
{
    QList<TimedPlay *> plays;
    for (const Zone &zone : m_zones.targeted(request.zones)) {
        const bool ahead = zone.latencyMs() > 0;
        if ((lead == Lead::Ahead && !ahead) || (lead == Lead::AtTheSecond && ahead))
            continue;
        TimedPlay *play = timedPlayFor(zone);
        if (!play) {
            m_context.log->addLine(QStringLiteral("：区域“%1”没有可用的声音输出").arg(zone.name));
            continue;
        }
        // Zones sharing an output would otherwise start the same player twice for one request.
        if (!plays.contains(play))
            plays << play;
    }
    return plays;
}

void PlayDispatcher::stopAll()
{
    const QList<TimedPlay *> plays = QList<TimedPlay *>{m_timedPlay} + m_zonePlays.values();
    for (TimedPlay *play : plays) {
        if (play->player() && play->player()->playState() == MediaPlayer::Playing)
            play->player()->stop();
    }
}

void PlayDispatcher::setHeld(bool held)
{
    m_held = held;
    // Lifting the hold only lets new plays through; nothing that was stopped is resumed.
    if (held)
        stopAll();
}

int PlayDispatcher::attenuation(int percent)
{
    return TimedPlay::attenuation(percent);
}

bool PlayDispatcher::isTodaysItem(int position) const
{
    return position <= (m_itemCount ? m_itemCount() : 0);
}

void PlayDispatcher::playitem(const QString &target, const QString &stoptime, int position,
                              int volume)
{
    PlayRequest request;
    request.target = target;
    request.stopTime = stoptime;
    request.position = position;
    request.volume = volume;
    play(request);
}

void PlayDispatcher::play(const PlayRequest &request)
{
    // Zones started ahead of the second (a network's latency) are not started again.
    const bool startedAhead = !m_aheadKey.isEmpty() && preparationKey(request) == m_aheadKey;
    // Cleared whether it matched or not, so one early start counts for one play at most.
    m_aheadKey.clear();
    playIn(request, startedAhead ? Lead::AtTheSecond : Lead::Any);
}

void PlayDispatcher::playAhead(const PlayRequest &request)
{
    // The key is kept only when a player was really started; otherwise play() still serves all the
    // zones.
    if (playIn(request, Lead::Ahead))
        m_aheadKey = preparationKey(request);
}

int PlayDispatcher::aheadMs(const PlayRequest &request) const
{
    int most = 0;
    // The longest latency decides: zones with 0, 400 and 1000 ms give 1000.
    for (const Zone &zone : m_zones.targeted(request.zones))
        most = qMax(most, zone.latencyMs());
    return most;
}

// Returns true only when players were started. The checks come before the target is resolved
// because resolving may already launch a program and write to the log.
bool PlayDispatcher::playIn(const PlayRequest &request, Lead lead)
{
    if (request.target.isEmpty()) {
        m_context.log->addLine(QStringLiteral("：没有指定播放的文件！"));
        return false;
    }
    if (m_held) {
        m_context.log->addLine(QStringLiteral("：") + request.target +
                               QStringLiteral(" 因紧急信号未播放"));
        return false;
    }

    const QList<TimedPlay *> plays = timedPlaysFor(request, lead);
    if (plays.isEmpty()) {
        // With the other two leads an empty list can be normal, for example when every zone was
        // already started ahead, so only a full play logs it.
        if (lead == Lead::Any)
            m_context.log->addLine(QStringLiteral("：") + request.target +
                                   QStringLiteral(" 所选区域都已不存在，未播放"));
        return false;
    }

    QString file;
    if (const int bell = BellTable::number(request.target); bell != 0) {
        // A bell not allowed in plans ends the play here without a log line.
        if (!m_bells->allowInPlan(bell))
            return false;
        file = resolvetarget(m_bells->path(bell));
    } else {
        file = resolvetarget(request.target.trimmed());
    }
    if (file.isEmpty())
        return false; // what plays now plays on, and still stops at its own stop time

    // Volumes are restored before any player starts, so that the first sound is already at the
    // right level.
    if (m_reapplyLockedVolume)
        m_reapplyLockedVolume();
    if (m_reapplyZoneVolume) {
        for (const Zone &zone : m_zones.targeted(request.zones)) {
            if (zone.kind() == Zone::Kind::Sink)
                m_reapplyZoneVolume(zone);
        }
    }
    // One call starts every zone: their players begin in the same moment.
    for (TimedPlay *play : plays)
        play->start(file, request);
    // Forgetting the key lets a later prepare() of the same request ready it afresh instead of
    // taking it as still prepared.
    if (preparationKey(request) == m_preparedKey)
        m_preparedKey.clear(); // the play took it
    return true;
}

QString PlayDispatcher::preparationKey(const PlayRequest &request)
{
    // Target "a.mp3" at 80 percent in zones X and Y gives "a.mp3", "80" and "X|Y" on three lines.
    // Position and stop time are left out, so requests differing only in those count as the same.
    return request.target + QLatin1Char('\n') + QString::number(request.volume) +
           QLatin1Char('\n') + request.zones.join(QLatin1Char('|'));
}

void PlayDispatcher::prepare(const PlayRequest &request)
{
    const QString key = preparationKey(request);
    if (key == m_preparedKey)
        return;
    discardPreparation();
    if (m_held || request.target.trimmed().isEmpty())
        return;
    QString target = request.target.trimmed();
    if (const int bell = BellTable::number(request.target); bell != 0) {
        if (!m_bells->allowInPlan(bell))
            return;
        target = m_bells->path(bell).trimmed();
    }
    // Set before the file is looked up, so a target that yields no file isn't tried again at each
    // call. A held or disallowed request returns earlier and is examined anew each time.
    m_preparedKey = key;
    const QString file = preparedFile(target);
    if (file.isEmpty())
        return;
    for (TimedPlay *play : timedPlaysFor(request))
        play->prepare(file, request);
}

void PlayDispatcher::discardPreparation()
{
    // The folder's playlist is dropped even when no key is set, so a later play can't pick up an
    // outdated one.
    m_preparedFolder.clear();
    m_preparedPlaylist.clear();
    if (m_preparedKey.isEmpty())
        return;
    m_preparedKey.clear();
    m_context.player->discardPreparation();
    for (TimedPlay *play : std::as_const(m_zonePlays))
        play->player()->discardPreparation();
}

// What resolvetarget() will open, found without starting anything: a folder
// gets its playlist now, which its play then uses.
QString PlayDispatcher::preparedFile(const QString &target)
{
    const PlayTarget::Parsed parsed = PlayTarget::parse(target);
    switch (parsed.kind) {
    case PlayTarget::Sound:
        return parsed.full;
    case PlayTarget::Folder: {
        const QString &folder = parsed.full;
        const QString playlist = m_folderPlaylist.makeplaylist(folder);
        if (playlist.isEmpty())
            return {};
        // Remembered for resolvetarget(), so that the play opens the very playlist whose first
        // entry was prepared.
        m_preparedFolder = folder;
        m_preparedPlaylist = playlist;
        return playlist;
    }
    case PlayTarget::Program:
        return {};
    default: {
        // Told once a day: the day's build has told of files missing then.
        const QString missing =
            QStringLiteral("：") + target + QStringLiteral(" 不存在，到时将无法播放！");
        if (!m_context.log->text().contains(missing))
            m_context.log->addLine(missing);
        return {};
    }
    }
}

QString PlayDispatcher::resolvetarget(const QString &target)
{
    const QString trimmed = target.trimmed();
    const PlayTarget::Parsed parsed = PlayTarget::parse(trimmed);
    switch (parsed.kind) {
    case PlayTarget::Program:
        return startProgram(target, trimmed);
    case PlayTarget::Sound:
        m_context.log->addLine(QStringLiteral(":铃声播放成功！"));
        return parsed.full;
    case PlayTarget::Folder: {
        const QString &folder = parsed.full;
        // The prepared playlist serves one play: it is moved out here and the folder forgotten
        // below, so the next play of that folder makes a new one. The match is on the folder
        // alone, whatever the volume or zones.
        const QString playlist = folder == m_preparedFolder
                                     ? std::exchange(m_preparedPlaylist, QString())
                                     : m_folderPlaylist.makeplaylist(folder);
        m_preparedFolder.clear();
        if (!playlist.isEmpty())
            m_context.log->addLine(QStringLiteral(":铃声播放成功！"));
        return playlist;
    }
    default:
        m_context.log->addLine(QStringLiteral(":铃声播放失败!请检查下列文件:") + target);
        return {};
    }
}

// The result is always empty, which makes playIn() stop before it touches a player. Success in the
// log means the process started, not that it finished well.
QString PlayDispatcher::startProgram(const QString &target, const QString &programPath)
{
    const PlayTarget::ProgramCommand command = PlayTarget::splitprogram(programPath);
    // No shell: the program runs in a process of its own that outlives us.
    if (QProcess::startDetached(command.program, command.arguments))
        m_context.log->addLine(QStringLiteral("：") + target + QStringLiteral(" 执行成功！"));
    else
        m_context.log->addLine(QStringLiteral("：") + target + QStringLiteral(" 执行失败！"));
    return {};
}
