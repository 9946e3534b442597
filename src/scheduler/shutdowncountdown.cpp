/*
 * Counts down to switching the computer off, after working out how long what still plays will
 * need. start() sets the count, a length that arrives late corrects it, and tick() shows and
 * lowers it until runOut() either powers off or reports a refusal. cancel(), stop() and runOut()
 * all halt the timer; cancel() and runOut() also set ExitMode in the shared state.
 */
#include "shutdowncountdown.h"

#include "common/appstate.h"
#include "common/clock.h"
#include "common/prompter.h"
#include "common/systemlog.h"
#include "common/timeofday.h"
#include "common/timer.h"
#include "playback/mediaplayer.h"
#include "scheduler/todayschedule.h"
#include "system/powercontrol.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int TickMs = 1000;
constexpr int GraceSeconds = 10;
constexpr int IdleSeconds = 58;

// Whole seconds, an exact half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
int roundHalfToEven(double seconds)
{
    // NaN and infinity have no int value; they count as a length of 0.
    if (!std::isfinite(seconds))
        return 0;
    // std::round() takes halves away from zero, so an exact half is halved, rounded and doubled:
    // 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
    const double rounded = seconds - std::floor(seconds) == 0.5 ? 2.0 * std::round(seconds / 2.0)
                                                                : std::round(seconds);
    // Leaves room for the GraceSeconds that secondsFor() adds, so the sum still fits an int.
    constexpr double Max = std::numeric_limits<int>::max() - GraceSeconds;
    return static_cast<int>(std::clamp(rounded, -Max, Max));
}

} // namespace

ShutdownCountdown::ShutdownCountdown(const BellContext &context, const TodaySchedule *schedule,
                                     QObject *parent)
    : QObject(parent), m_context(context), m_schedule(schedule),
      m_tickTimer(context.clock->createTimer(this))
{
    connect(m_tickTimer, &Timer::timeout, this, &ShutdownCountdown::tick);
    if (m_context.player)
        connect(m_context.player, &MediaPlayer::lengthChanged, this,
                &ShutdownCountdown::onLengthChanged);
}

void ShutdownCountdown::start()
{
    m_ticks = 0;
    m_seconds = initialSeconds();
    m_tickTimer->setInterval(TickMs);
    // The first tick shows m_seconds itself, so the opening text is one higher: 58 opens with 59
    // and shows 58 a second later.
    show(m_seconds + 1);
}

void ShutdownCountdown::cancel()
{
    m_tickTimer->setInterval(0);
    // ExitMode is set after the signal, so 1 stands even if a directly connected slot has changed
    // it.
    Q_EMIT closeRequested();
    m_context.state->ExitMode = 1;
}

void ShutdownCountdown::stop()
{
    m_tickTimer->setInterval(0);
}

bool ShutdownCountdown::isRunning() const
{
    return m_tickTimer->isRunning();
}

int ShutdownCountdown::initialSeconds()
{
    m_lengthPending = false;
    if (m_context.player->playState() != MediaPlayer::Playing)
        return IdleSeconds;
    const TodayItem &last = m_schedule->Items[m_schedule->Count];
    const int stop = TimeOfDay::secondsOf(last.StopTime);
    // With a stop time of 17:00:30 and the clock at 17:00:00 the count is 30 + 10 = 40. A negative
    // value means no usable stop time, and the length decides instead.
    if (stop >= 0)
        return stop - TimeOfDay::secondsOf(m_context.clock->currentTime()) + GraceSeconds;
    const double length = m_context.player->length();
    if (m_context.player->lengthPending()) {
        // Marks the count as provisional, so that onLengthChanged() may replace it once.
        m_lengthPending = true;
        return IdleSeconds;
    }
    return secondsFor(length);
}

int ShutdownCountdown::secondsFor(double length) const
{
    return roundHalfToEven(length) + GraceSeconds;
}

bool ShutdownCountdown::awaitingLength() const
{
    return m_lengthPending && m_context.player->playState() == MediaPlayer::Playing;
}

// The count the load step would have started with, less the ticks gone by.
void ShutdownCountdown::onLengthChanged(double length)
{
    if (!m_lengthPending)
        return;
    m_lengthPending = false;
    if (!isRunning())
        return;
    // A sound of 90 seconds whose length arrives after 4 ticks gives 90 + 10 - 4 = 96, the same as
    // if it had been known at the start.
    m_seconds = secondsFor(length) - m_ticks;
    show(m_seconds + 1);
}

void ShutdownCountdown::tick()
{
    show(m_seconds);
    --m_seconds;
    ++m_ticks;
    // The tick that shows 0 is the one that lowers the count to -1 and so runs out.
    if (m_seconds < 0) {
        if (awaitingLength()) {
            // The next tick shows 0 and tests again, so the wait ends when the length arrives or
            // the playing stops.
            m_seconds = 0; // what plays may be long: wait for its length
            return;
        }
        runOut();
    }
}

void ShutdownCountdown::show(int seconds)
{
    m_text = tr("%1秒").arg(seconds);
    Q_EMIT textChanged(m_text);
}

void ShutdownCountdown::runOut()
{
    m_tickTimer->setInterval(0);
    // Asked while the program still runs, so that a refusal can be said and
    // the program goes on with the day ended, asking again before it closes.
    const Phrase refusal = m_context.power->refusal(PowerControl::Action::PowerOff);
    if (!refusal.isEmpty()) {
        m_context.state->ExitMode = 1;
        Q_EMIT closeRequested();
        reportRefusal(m_context, Phrase::translate("ShutdownCountdown", "无法关闭计算机："),
                      refusal);
        return;
    }
    // Set before the close request, so that the program closes without a question.
    m_context.state->ExitMode = 4;
    // Closing the program may delete this object: keep what is needed after it.
    const BellContext context = m_context;
    Q_EMIT closeMainWindowRequested();
    if (!context.power->poweroff() && context.log)
        context.log->addLine(QStringLiteral("：无法关闭计算机：systemd-logind 拒绝了关机请求"));
}

void ShutdownCountdown::reportRefusal(const BellContext &context, const Phrase &what,
                                      const Phrase &reason)
{
    if (context.log)
        context.log->addLine(QStringLiteral("：") + what.logged() + reason.logged());
    if (context.prompter)
        context.prompter->message(what.shown() + reason.shown());
}
