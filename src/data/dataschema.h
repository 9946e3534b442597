#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The three tables of data.dat and the schema version kept in
// PRAGMA user_version. Version 0 is a file made by another tool: it is used
// as it is when its tables have the columns below.
namespace DataSchema {

inline constexpr int CurrentVersion = 6;

struct Table
{
    QString name;
    QStringList columns;
};

// main, list, holiday with their columns in stored order.
const QList<Table> &tables();

// The school calendar's tables, added by version 2: datedholiday (holiday
// periods of one year) and workday (exchanged working days). A file made by
// another tool (version 0) may lack them; it then has no calendar.
const QList<Table> &calendarTables();

// The record of calendar imports, added by version 3: calendarimport (one
// row per import: its file, date and what it added) and calendarimportrow
// (each period or exchanged day an import added, so that one import can be
// taken back alone).
const QList<Table> &importTables();

// The plans by date, added by version 4: planperiod (a period, recurring or
// of one year, and the plan that rings in it).
const QList<Table> &planPeriodTables();

// The zones a record rings in, added by version 5: column zones of list
// (NULL rings in every zone), added to the table as it is, so files of
// older versions and of the Windows version stay valid.
const QList<Table> &zoneColumns();

// The subscribed calendar, added by version 6: subscribedday (each period or
// exchanged day the subscription placed, as it placed it, and the source its
// reason names), so a refresh removes only what it placed and nothing the
// operator entered or changed by hand.
const QList<Table> &subscriptionTables();

// Creates the three tables in a database that has none and sets the version,
// in one transaction. false with *error set when it fails.
bool create(const QSqlDatabase &db, QString *error);

// Brings a file of version `from` (1 .. CurrentVersion) up to CurrentVersion,
// one step per version, each in its own transaction.
bool upgrade(const QSqlDatabase &db, int from, QString *error);

} // namespace DataSchema
