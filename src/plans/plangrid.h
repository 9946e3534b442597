#pragma once

#include "data/schedulerecord.h"

#include <QString>
#include <QStringList>

class BellTable;

// The plan content grid's texts: its format string, one row per record, the
// R|T position of viewjihua, the delete question and the way back from a
// shown bell name to its key.
namespace PlanGrid {

enum Column {
    Number = 0,
    Time = 1,
    Music = 2,
    StopTime = 3,
    Volume = 4,
    Monday = 5, // .. Sunday = 11
    Zones = 12, // the last column: the zones, shown for a school that has zones
    Columns = 13,
};

QString format();

// Columns 0 .. 11 of record row `number`; column 2 shows a bell's display name.
QStringList row(int number, const ScheduleRecord &record, const BellTable &bells);

// The zones column's header, and its text for a record: its zones, or
// "全部" for a record of every zone.
QString zonesHeader();
QString zonesCell(const ScheduleRecord &record);

struct Position
{
    int row = 1;
    int top = 1;
};
// "R|T": the row to select and the top visible row; both 1 when R < T.
Position position(const QString &text);

// The question before deleting rows first .. last (column 1 and 2 of each).
QString deleteQuestion(const QStringList &first, const QStringList &last, bool oneRow);

// The target of a shown music text: the key of the first bell (1 .. 10)
// with that display name, else the text itself.
QString targetOf(const QString &shown, const BellTable &bells);

} // namespace PlanGrid
