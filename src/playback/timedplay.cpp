#include "timedplay.h"

#include "common/clock.h"
#include "common/systemlog.h"
#include "common/timeofday.h"
#include "common/timer.h"
#include "playback/mediaplayer.h"

namespace {

constexpr int RepeatUntilStopped = 200;
constexpr int FirstStopTick = 1000;
constexpr int LongestSleep = 10000;
constexpr int MillisecondsPerSecondLeft = 250;
constexpr int FadeBase = -4010;

} // namespace

TimedPlay::TimedPlay(Clock &clock, MediaPlayer *player, SystemLog *log, QObject *parent)
    : QObject(parent), m_clock(clock), m_player(player), m_log(log),
      m_stopTimer(clock.createTimer(this))
{
    m_stopTimer->setObjectName(QStringLiteral("Timer3"));
    connect(m_stopTimer, &Timer::timeout, this, &TimedPlay::onStopTick);
    if (m_player)
        connect(m_player, &MediaPlayer::playFailed, this, &TimedPlay::onPlayFailed);
    if (m_player)
        connect(m_player, &MediaPlayer::prepareFailed, this, &TimedPlay::onPrepareFailed);
}

int TimedPlay::fadeLevel(int secondsLeft)
{
    return secondsLeft * MillisecondsPerSecondLeft * 4 + FadeBase;
}

void TimedPlay::start(const QString &file, const PlayRequest &request)
{
    if (m_player->playState() == MediaPlayer::Playing)
        m_player->stop();
    m_player->setRepeatCount(request.isTimed() ? RepeatUntilStopped : 1);
    m_player->setFile(file);
    m_player->setVolume(attenuation(request.volume));
    m_stopTime = request.stopTime;
    m_stopTimer->setInterval(request.isTimed() ? FirstStopTick : 0);
    m_position = request.position;
    Q_EMIT played(request.position);
}

void TimedPlay::prepare(const QString &file, const PlayRequest &request)
{
    m_player->prepare(file, attenuation(request.volume));
}

// Whole seconds of the time of day: the stop second is the one the stop time
// names. The sleep shrinks with the time left, so that ticks come four times
// a second in the last second; a tick in the same second as the one before
// sets the same level again.
void TimedPlay::onStopTick()
{
    if (m_stopTime.isEmpty()) {
        m_stopTimer->setInterval(0);
        return;
    }
    const int left = TimeOfDay::secondsOf(m_stopTime) - TimeOfDay::secondsOf(m_clock.currentTime());
    if (left > 0) {
        const int interval = qMin(left * MillisecondsPerSecondLeft, LongestSleep);
        m_stopTimer->setInterval(interval);
        if (interval < 1000)
            m_player->setVolume(fadeLevel(left));
    } else if (left == 0) {
        if (m_player->playState() == MediaPlayer::Playing)
            m_player->stop();
        m_stopTimer->setInterval(0);
        if (m_player->playState() == MediaPlayer::Stopped) {
            m_log->addLine(QStringLiteral("：成功停止铃声播放!"));
            Q_EMIT stopped(m_position);
        }
    } else {
        m_stopTimer->setInterval(0); // the stop second was missed: the sound plays on
    }
}

// Comes later than the play, as an event: the schedule clock never waits for it.
void TimedPlay::onPlayFailed(const QString &file, const QString &reason, bool wholePlay)
{
    const QString zone =
        m_zoneName.isEmpty() ? QString() : QStringLiteral("（区域“%1”）").arg(m_zoneName);
    m_log->addLine(QStringLiteral("：") + file + QStringLiteral(" 播放出错") + zone +
                   QStringLiteral("：") + reason);
    if (wholePlay)
        Q_EMIT failed(m_position);
}

// Seconds before the item is due, while somebody may still mend it.
void TimedPlay::onPrepareFailed(const QString &file, const QString &reason)
{
    const QString zone =
        m_zoneName.isEmpty() ? QString() : QStringLiteral("（区域“%1”）").arg(m_zoneName);
    m_log->addLine(QStringLiteral("：") + file + QStringLiteral(" 无法预先打开") + zone +
                   QStringLiteral("：") + reason + QStringLiteral("，到时将无法播放！"));
}
