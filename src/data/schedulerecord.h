#pragma once

#include <QString>

#include <array>
#include <optional>

// One schedule record of a plan (a row of table `list`) in its stored forms:
// times of day as H:MM:SS text, weekday flags as "是" / "否".
struct ScheduleRecord
{
    QString plan;                   // column 计划名, the owning plan's name
    QString playtime;               // start time, H:MM:SS
    QString playname;               // the play target
    std::optional<QString> endtime; // stop time; none when the column is NULL
    qint32 volu = 100;              // volume percent
    // xq[N - 1] is column xqN; weekday N counts from Sunday = 1.
    std::array<QString, 7> xq = {no(), no(), no(), no(), no(), no(), no()};
    // The zones it rings in, names joined by "|" (see ZoneTable); "" (NULL)
    // rings in every zone.
    QString zones;
    // The record's row in table list (its rowid): how the plan manager and the
    // editor find it again. 0 for a record not read from or stored in a file.
    qint64 id = 0;

    bool playsOn(int weekday) const;
    void setPlaysOn(int weekday, bool on);

    static QString yes() { return QStringLiteral("是"); }
    static QString no() { return QStringLiteral("否"); }
};
