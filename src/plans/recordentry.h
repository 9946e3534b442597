#pragma once

#include "data/schedulerecord.h"
#include "timefields.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <array>

class IniFile;

// What the operator entered in the record editor, as its controls hold it.
struct RecordEntry
{
    TimeFields::Time start;          // t1, t2, t3
    bool stopOn = false;             // 需定时停止 ticked (the stop fields enabled)
    TimeFields::Time stop;           // T6, T7, T8
    QString music;                   // the text of Combb1
    QString customVolume;            // the text of Text1
    bool customVolumeChosen = false; // Option4
    int volume = 100;                // getvol()
    std::array<bool, 7> days{};      // Monday (Check1) .. Sunday (Check7)
    QString plan;                    // the plan selected in the plan manager, trimmed
    QStringList zones;               // the school's zones in order; none when it has none
    QStringList tickedZones;         // the zones ticked, a part of zones

    // Checks the entry in the editor's fixed order. The first failing check's
    // message, or "" when record now holds the stored forms.
    QString check(IniFile &settings, ScheduleRecord &record) const;

    static constexpr int MaxTargetLength = 88;

    Q_DECLARE_TR_FUNCTIONS(RecordEntry)
};
