/*
 * Converts between schedule records and the texts the plan grid shows. The order of cells in row()
 * has to match the headers in format() and the Column values, because deleteQuestion() picks its
 * texts out of such rows by column. targetOf() undoes the one replacement row() makes, a bell's
 * display name for its key.
 */
#include "plangrid.h"

#include "playback/belltable.h"
#include "settings/zonetable.h"

#include <QCoreApplication>

namespace PlanGrid {

QString format()
{
    // The headers, with their blanks, also give the columns' widths.
    return QCoreApplication::translate("PlanGrid", "^No|^ 播放时间 |^    播放音乐    |^ 结束时间 "
                                                   "|^音量|^Mon|^Tue|^Wed|^Thu|^Fri|^Sat|^Sun|   ");
}

QStringList row(int number, const ScheduleRecord &record, const BellTable &bells)
{
    // Above 0 the playname is a bell's key and its display name is shown; other targets appear as
    // stored.
    const int bell = BellTable::number(record.playname);
    // A record without a stop time still gets an empty cell, which keeps the later columns in
    // place.
    QStringList cells{QString::number(number), record.playtime,
                      bell > 0 ? bells.name(bell) : record.playname,
                      record.endtime.value_or(QString()), QString::number(record.volu)};
    // The list index is one below the weekday number: Tuesday, xq3, is at(2).
    for (int weekday = 2; weekday <= 7; ++weekday) // Mon .. Sat are xq2 .. xq7
        cells.append(record.xq.at(weekday - 1));
    cells.append(record.xq.at(0)); // Sun is xq1
    return cells;
}

QString zonesHeader()
{
    return QCoreApplication::translate("PlanGrid", "区域");
}

QString zonesCell(const ScheduleRecord &record)
{
    const QStringList zones = ZoneTable::splitNames(record.zones);
    return zones.isEmpty() ? QCoreApplication::translate("PlanGrid", "全部")
                           : ZoneTable::displayNames(zones);
}

Position position(const QString &text)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    // "12|5" gives row 12 and top 5, while "3|7" falls back to 1 and 1. Without a bar both halves
    // are the whole text, so "5" gives 5 and 5.
    Position p{text.left(bar).trimmed().toInt(), text.mid(bar + 1).trimmed().toInt()};
    if (p.row < p.top)
        p = Position();
    return p;
}

QString deleteQuestion(const QStringList &first, const QStringList &last, bool oneRow)
{
    // Both texts go into one arg() call, so a "%1" within a music name is not taken for a
    // placeholder.
    if (oneRow)
        return QCoreApplication::translate("PlanGrid", "真的要删除%1的“%2”铃声吗！")
            .arg(first.value(Time), first.value(Music));
    return QCoreApplication::translate("PlanGrid", "真的要删除%1至%2之间所有的铃声！")
        .arg(first.value(Time), last.value(Time));
}

QString targetOf(const QString &shown, const BellTable &bells)
{
    // When bells share a display name, the lowest number wins.
    for (int n = 1; n <= BellTable::Count; ++n) {
        if (bells.name(n) == shown)
            return BellTable::key(n);
    }
    return shown;
}

} // namespace PlanGrid
