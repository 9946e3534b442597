#pragma once

#include "dataresult.h"
#include "datedholiday.h"
#include "exchangedday.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

// The days a subscribed calendar placed in data.dat (table subscribedday):
// each holiday period of one year and exchanged day as the subscription
// stored it, with the name of its source ("example.org", "feed.ics") that
// the day's reason shows.
//
// A refresh brings the calendar in line with the feed: what the feed added is
// stored, what it dropped is removed, and a day that the operator entered by
// hand, imported, deleted or changed (another name, another weekday) is
// never touched: only a day that still stands as the subscription placed it
// is removed or replaced. All of a refresh is one transaction. Reached
// through Database::subscribedDays(), on the calendar's tables.
class CalendarTables;
class TableAccess;

class SubscribedDays final
{
public:
    struct Change
    {
        QList<DatedHoliday> addedHolidays;
        QList<ExchangedDay> addedDays;
        QList<DatedHoliday> removedHolidays;
        QList<ExchangedDay> removedDays;

        bool isEmpty() const;
        // True when an added or removed day lies in [first, last].
        bool touches(const QDate &first, const QDate &last) const;
        // "国庆节（2026年10月1日 - 10月7日）、2026年9月27日调休上班（按星期一）",
        // "无" when none; for the log.
        QString addedText() const;
        QString removedText() const;
    };

    using Result = DataResult;

    SubscribedDays(TableAccess &access, CalendarTables &calendar);

    // The feed's holiday periods and working days, stored with the source's name.
    // Failed (nothing changed) when data.dat cannot be written now.
    Result sync(const QList<DatedHoliday> &holidays, const QList<ExchangedDay> &days,
                const QString &source, Change *change);

    // The days placed by the subscription that still stand as it placed
    // them, by CalendarTables::importedKey, with their source's name. Empty for a file
    // without the table.
    QHash<QString, QString> standing(bool *ok = nullptr) const;

private:
    struct Row
    {
        DatedHoliday holiday;
        ExchangedDay day;
        bool isDay() const { return day.date.isValid(); }
        QString key() const;
    };

    bool hasTable() const;
    bool readRows(QList<Row> *rows) const;
    bool standsAsPlaced(const Row &row, bool *stands) const;
    bool removeStored(const Row &row);
    bool forget(const Row &row);
    bool remember(const Row &row, const QString &source);
    Result place(const Row &row, const QString &source, Change *change);
    Result applyFeed(const QList<Row> &feed, const QString &source, Change *change);

    TableAccess &m_access;
    CalendarTables &m_calendar;
};
