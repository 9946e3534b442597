/*
 * Keeps the stored school days in step with a subscribed feed, one fetch at a time. start() reads
 * the settings and calls refresh(), whose fetch ends in onFetched(); from there apply() stores the
 * days or failed() logs the reason. Both set the timer for the next round, so the cycle goes on
 * only when a fetch has ended. Listeners hear calendarChanged() before refreshed(true), and only
 * when stored days really changed.
 */
#include "calendarsubscription.h"

#include "common/clock.h"
#include "common/prompter.h"
#include "common/systemlog.h"
#include "common/timer.h"
#include "data/calendarfeedfetcher.h"
#include "data/database.h"
#include "settings/inifile.h"

#include <QTimer>

#include <algorithm>

namespace {

constexpr int MsPerMinute = 60 * 1000;

} // namespace

CalendarSubscription::CalendarSubscription(const BellContext &context, QObject *parent)
    : QObject(parent), m_context(context), m_fetcher(new CalendarFeedFetcher(this)),
      m_timer(context.clock->createTimer(this))
{
    connect(m_fetcher, &CalendarFeedFetcher::finished, this, &CalendarSubscription::onFetched);
    // Setting the interval to 0 makes each timeout count once; the next interval is set when the
    // fetch it starts has ended.
    connect(m_timer, &Timer::timeout, this, [this] {
        m_timer->setInterval(0);
        refresh();
    });
}

CalendarSubscription::~CalendarSubscription() = default;

void CalendarSubscription::start()
{
    m_settings = m_context.settings ? CalendarSubscriptionSettings::read(*m_context.settings)
                                    : CalendarSubscriptionSettings();
    m_timer->setInterval(0);
    if (m_settings.isSubscribed())
        refresh();
}

void CalendarSubscription::refresh()
{
    if (!m_settings.isSubscribed() || m_fetcher->isRunning())
        return;
    // Remembered because start() can replace m_settings while this fetch is still running.
    m_fetching = m_settings.address;
    m_fetcher->fetch(m_fetching);
}

int CalendarSubscription::nextRefreshMs() const
{
    return m_timer->interval();
}

void CalendarSubscription::onFetched(const CalendarFile::Contents &contents)
{
    // A fetch of an address the operator has since changed tells nothing.
    if (m_fetching != m_settings.address) {
        // refresh() did nothing while the old fetch ran, so the new address is fetched from here.
        // If the subscription was switched off meanwhile, it returns at once and the timer stays
        // at 0.
        refresh();
        return;
    }
    if (!contents.ok)
        return failed(contents.error);
    apply(contents);
}

void CalendarSubscription::failed(const QString &reason)
{
    // The retry never waits longer than the normal interval: with 1 hour, the smaller of 15 and 60
    // gives 15 minutes, or 900,000 ms.
    const int retry = qMin(RetryMinutes, m_settings.intervalHours * 60);
    m_context.log->addLine(QStringLiteral("：校历订阅：无法读取“%1”（%2），保留上次的校历，%3 "
                                          "分钟后再试")
                               .arg(m_settings.address, reason)
                               .arg(retry));
    m_timer->setInterval(retry * MsPerMinute);
    Q_EMIT refreshed(false);
}

void CalendarSubscription::apply(const CalendarFile::Contents &contents)
{
    if (!m_context.database) {
        failed(QStringLiteral("没有数据文件"));
        return;
    }
    // Contradictory events are only counted for the log; they do not stop the rest of the feed
    // from being stored.
    const qsizetype conflicts =
        std::count_if(contents.events.cbegin(), contents.events.cend(),
                      [](const CalendarFile::Event &event) { return !event.conflict.isEmpty(); });
    if (conflicts > 0)
        m_context.log->addLine(
            QStringLiteral("：校历订阅：%1 项日子相互矛盾，没有采用").arg(conflicts));
    SubscribedDays::Change change;
    const DataResult result = m_context.database->subscribedDays().sync(
        contents.holidays(), contents.workdays(), m_settings.sourceName(), &change);
    if (result != DataResult::Done) {
        failed(m_context.database->isReady()
                   ? QStringLiteral("数据文件无法保存：%1").arg(m_context.database->lastError())
                   : QStringLiteral("数据文件现在无法使用"));
        return;
    }
    // Set before any signal goes out, so a listener already finds the next refresh due. An
    // interval of 24 hours gives 86,400,000 ms.
    m_timer->setInterval(m_settings.intervalHours * 60 * MsPerMinute);
    if (change.isEmpty()) {
        m_context.log->addLine(QStringLiteral("：校历订阅：没有变化"));
        Q_EMIT refreshed(true);
        return;
    }
    m_context.log->addLine(QStringLiteral("：校历订阅：新增 %1；删除 %2")
                               .arg(change.addedText(), change.removedText()));
    Q_EMIT calendarChanged(change);
    tellOperator(change);
    Q_EMIT refreshed(true);
}

// Told after the refresh has ended, so a message box left open holds
// nothing that the bells wait for.
void CalendarSubscription::tellOperator(const SubscribedDays::Change &change)
{
    const QDate today = m_context.clock->currentDate();
    // Both ends count, hence the minus 1: on 1 September the 14 days run to 14 September.
    if (!m_context.prompter || !change.touches(today, today.addDays(NoticeDays - 1)))
        return;
    // The number goes in first and both lists together in one call, so a percent sign in a day's
    // name is not taken for a placeholder.
    const QString text = tr("订阅的校历有变化，涉及今后 %1 天内的日子：\n新增：%2\n删除：%3")
                             .arg(NoticeDays)
                             .arg(change.addedText(), change.removedText());
    Prompter *prompter = m_context.prompter;
    // A zero delay runs the message from the event loop, after apply() has emitted
    // refreshed(true). With this as context, the message is dropped if the subscription is
    // destroyed first.
    QTimer::singleShot(0, this, [prompter, text] { prompter->message(text); });
}
