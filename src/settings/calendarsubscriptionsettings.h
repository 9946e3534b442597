#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

class IniFile;

// The subscribed school calendar as bell.ini keeps it, in section [校历订阅]:
// the feed's address (https://, http:// or a file of this computer; empty: no
// subscription) and how many hours lie between two refreshes. The feed is
// also read at every start.
struct CalendarSubscriptionSettings
{
    Q_DECLARE_TR_FUNCTIONS(CalendarSubscriptionSettings)

public:
    QString address;
    int intervalHours = DefaultIntervalHours;

    static constexpr int DefaultIntervalHours = 24;

    bool isSubscribed() const { return !address.isEmpty(); }
    // A short name for the reason a subscribed day shows: the server's name,
    // or the file's name for a file.
    QString sourceName() const;

    // The intervals offered, in hours, and their names in the window.
    static QList<int> intervals();
    static QString intervalName(int hours);

    // An unknown or missing interval reads as the default.
    static CalendarSubscriptionSettings read(const IniFile &ini);
    bool write(IniFile &ini) const;

    static QString section();
};
