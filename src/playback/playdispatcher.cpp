#include "playdispatcher.h"

#include "common/systemlog.h"
#include "common/timer.h"
#include "playback/belltable.h"
#include "playback/mediaplayer.h"
#include "playback/playtarget.h"

#include <QProcess>

namespace {

constexpr int StopTimerInterval = 1000;
constexpr int RepeatUntilStopped = 200;

} // namespace

PlayDispatcher::PlayDispatcher(const BellContext &context, const BellTable *bells,
                               QString *activeStopTime, const qint16 *itemCount, Timer *stopTimer,
                               QObject *parent)
    : QObject(parent), m_context(context), m_bells(bells), m_activeStopTime(activeStopTime),
      m_itemCount(itemCount), m_stopTimer(stopTimer),
      m_folderPlaylist(*context.state, *context.clock, *context.log)
{
    if (m_context.player)
        connect(m_context.player, &MediaPlayer::playFailed, this, &PlayDispatcher::onPlayFailed);
}

void PlayDispatcher::playitem(const QString &target, const QString &stoptime, int position,
                              int volume)
{
    if (target.isEmpty()) {
        m_context.log->addLine(QStringLiteral("：没有指定播放的文件！"));
        return;
    }

    QString file;
    if (const int bell = BellTable::number(target); bell != 0) {
        if (!m_bells->allowInPlan(bell))
            return;
        file = resolvetarget(m_bells->path(bell));
    } else {
        file = resolvetarget(target.trimmed());
    }
    if (file.isEmpty())
        return;

    if (m_reapplyLockedVolume)
        m_reapplyLockedVolume();

    MediaPlayer *player = m_context.player;
    if (player->playState() == MediaPlayer::Playing)
        player->stop();
    const bool timed = !stoptime.isEmpty();
    player->setRepeatCount(timed ? RepeatUntilStopped : 1);
    player->setFile(file);
    player->setVolume(attenuation(volume));
    if (timed) {
        *m_activeStopTime = stoptime;
        m_stopTimer->setInterval(StopTimerInterval);
    } else {
        m_stopTimer->setInterval(0);
        m_activeStopTime->clear();
    }

    m_playedPosition = position;
    if (position <= *m_itemCount)
        Q_EMIT itemPlayed(position);
}

// Comes later than the play, as an event: the schedule clock never waits for it.
void PlayDispatcher::onPlayFailed(const QString &file, const QString &reason, bool wholePlay)
{
    m_context.log->addLine(QStringLiteral("：") + file + QStringLiteral(" 播放出错：") + reason);
    if (wholePlay && m_playedPosition <= *m_itemCount)
        Q_EMIT itemFailed(m_playedPosition);
}

QString PlayDispatcher::resolvetarget(const QString &target)
{
    const QString trimmed = target.trimmed();
    QString examined = trimmed;
    switch (PlayTarget::filekind(examined)) {
    case PlayTarget::Program:
        return startProgram(target, trimmed);
    case PlayTarget::Sound:
        m_context.log->addLine(QStringLiteral(":铃声播放成功！"));
        return PlayTarget::fullpath(trimmed);
    case PlayTarget::Folder: {
        const QString playlist = m_folderPlaylist.makeplaylist(PlayTarget::fullpath(trimmed));
        if (!playlist.isEmpty())
            m_context.log->addLine(QStringLiteral(":铃声播放成功！"));
        return playlist;
    }
    default:
        m_context.log->addLine(QStringLiteral(":铃声播放失败!请检查下列文件:") + target);
        return {};
    }
}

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
