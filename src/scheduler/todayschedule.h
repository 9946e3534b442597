#pragma once

#include <QString>

#include <array>

// One item of today's schedule.
struct TodayItem
{
    QString Target;      // bell key, file, folder (ending "\") or program, as stored
    QString StartTime;   // long time form, e.g. 8:05:00
    qint16 Position = 0; // the item's number, also its row in today's list
    QString StopTime;    // long time form, "" when the record has none
    qint32 Volume = 0;   // percent
    QString Zones;       // the zones it rings in as stored (see ZoneTable), "" every zone
};

// Today's items in order of start time, and the clock's cursor over them.
// Items are numbered 1 .. Count: slot 0 is never used, so item i is Items[i].
struct TodaySchedule
{
    static constexpr int MaxItems = 88;

    qint16 Count = 0;
    std::array<TodayItem, MaxItems + 1> Items;

    // The next item to play: 1 .. Count while the day runs, Count + 1 when a build
    // found every item past, Count after the clock handled the last one.
    qint16 Pos = 0;
    QString CurrentTarget;
    QString CurrentStartTime; // "" exactly when nothing is pending
    QString CurrentStopTime;
    qint32 CurrentVolume = 0;
    QString CurrentZones;
    qint32 SecondsLeft = 0;

    // Copies item i into the current fields and makes it the cursor.
    void makeCurrent(int i)
    {
        const TodayItem &item = Items[i];
        CurrentTarget = item.Target;
        CurrentStartTime = item.StartTime;
        CurrentStopTime = item.StopTime;
        CurrentVolume = item.Volume;
        CurrentZones = item.Zones;
        Pos = item.Position;
    }

    void clearCurrent()
    {
        CurrentTarget.clear();
        CurrentStartTime.clear();
        CurrentStopTime.clear();
        CurrentVolume = 0;
        CurrentZones.clear();
    }
};
