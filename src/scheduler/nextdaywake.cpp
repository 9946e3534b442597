/*
 * Sets or clears the machine's wake alarm from two settings and the plan's next ringing. arm()
 * clears the alarm when waking is switched off, reports the reason when there is nothing to set,
 * or else hands over the planned time. The outcome goes through say(), which writes the log line
 * and emits settled(), after the alarm's answer where one was asked for.
 */
#include "nextdaywake.h"

#include "common/appstate.h"
#include "common/clock.h"
#include "common/systemlog.h"
#include "data/database.h"
#include "scheduler/wakeplanner.h"
#include "settings/inifile.h"
#include "system/wakealarm.h"

#include <QPointer>

namespace {
const QString Section = QStringLiteral("cs");
constexpr int LongestLeadMinutes = 720;
} // namespace

NextDayWake::NextDayWake(const BellContext &context, WakeAlarm *alarm, QObject *parent)
    : QObject(parent), m_context(context), m_alarm(alarm)
{}

// Read without writing a default back: these keys are ours, not the original's.
int NextDayWake::leadMinutes() const
{
    // A failed toInt() gives 0, which is also a valid lead, so ok must be tested as well. "abc",
    // "-5" and "721" give the default; "0" and "720" are kept.
    bool ok = false;
    const int lead =
        m_context.settings->readValues(Section, {leadKey()}).value(0).trimmed().toInt(&ok);
    return ok && lead >= 0 && lead <= LongestLeadMinutes ? lead : WakePlanner::DefaultLeadMinutes;
}

bool NextDayWake::isOff() const
{
    return m_context.settings->readValues(Section, {offKey()}).value(0).trimmed() ==
           QLatin1String("1");
}

void NextDayWake::arm()
{
    // The alarm answers through a callback, and this object may be destroyed before it runs; the
    // pointer is then null and nothing is said.
    QPointer<NextDayWake> self(this);
    if (isOff()) {
        // An invalid QDateTime asks for the alarm to be cleared. settled() carries false whether
        // or not that worked; only the text differs.
        m_alarm->set(QDateTime(), [self](const SystemIntegration::Outcome &outcome) {
            if (self)
                self->say(false,
                          outcome.done
                              ? QStringLiteral("不自动开机（选项“不自动开机”已勾选）")
                              : QStringLiteral("无法清除自动开机时间：") + outcome.text.logged());
        });
        return;
    }
    const QDateTime now = m_context.clock->now();
    // Without a database an unarmed plan is made up on the spot, so that case is reported by the
    // same branch as a plan that found nothing to set.
    const WakePlanner::Plan plan =
        m_context.database ? WakePlanner::forPlan(*m_context.database, m_context.state->CurrentPlan,
                                                  now, leadMinutes())
                           : WakePlanner::Plan{false, {}, {}, QStringLiteral("没有数据文件")};
    if (!plan.armed) {
        say(false, QStringLiteral("不设置自动开机：") + plan.reason);
        return;
    }
    const QDateTime at = plan.at;
    m_alarm->set(at, [self, at](const SystemIntegration::Outcome &outcome) {
        if (self)
            self->say(outcome.done,
                      outcome.done ? WakePlanner::armedText(at)
                                   : QStringLiteral("无法设置自动开机：") + outcome.text.logged());
    });
}

void NextDayWake::say(bool done, const QString &text)
{
    if (m_context.log)
        m_context.log->addLine(QStringLiteral("：") + text); // "7:35:00：下次自动开机：…"
    Q_EMIT settled(done, text);
}
