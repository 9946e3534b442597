#pragma once

#include "common/bellcontext.h"
#include "data/calendarfile.h"
#include "data/subscribeddays.h"
#include "settings/calendarsubscriptionsettings.h"

#include <QCoreApplication>
#include <QObject>

class CalendarFeedFetcher;
class Timer;

// The subscribed school calendar ([校历订阅] in bell.ini): its feed is fetched
// at start and then every interval, read as a calendar file is, and the
// stored days are brought in line with it (SubscribedDays). What changed is
// logged ("校历订阅：新增 …；删除 …") and, when it falls within the next
// NoticeDays days, told once through the prompter. A feed that cannot be
// fetched or read leaves the stored days as they are, is logged with the
// reason and is tried again after RetryMinutes.
//
// Fetching and reading run beside the window thread (CalendarFeedFetcher);
// only the short transaction of a refresh runs on it.
class CalendarSubscription final : public QObject
{
    Q_OBJECT

public:
    static constexpr int RetryMinutes = 15;
    static constexpr int NoticeDays = 14;

    explicit CalendarSubscription(const BellContext &context, QObject *parent = nullptr);
    ~CalendarSubscription() override;

    // Reads the settings and, when subscribed, refreshes now and every
    // interval from then on; not subscribed, stops.
    void start();
    // Fetches the feed now unless a fetch runs.
    void refresh();

    CalendarSubscriptionSettings settings() const { return m_settings; }
    CalendarFeedFetcher *fetcher() const { return m_fetcher; }
    // Milliseconds until the next refresh; 0 when none is due.
    int nextRefreshMs() const;

Q_SIGNALS:
    // Stored days changed: today's schedule may have to be built again.
    void calendarChanged(const SubscribedDays::Change &change);
    // A refresh ended, stored (ok) or not.
    void refreshed(bool ok);

private:
    void onFetched(const CalendarFile::Contents &contents);
    void failed(const QString &reason);
    void apply(const CalendarFile::Contents &contents);
    void tellOperator(const SubscribedDays::Change &change);

    BellContext m_context;
    CalendarSubscriptionSettings m_settings;
    CalendarFeedFetcher *m_fetcher;
    Timer *m_timer;
    QString m_fetching; // the address of the fetch under way
};
