#include "recordentry.h"

#include "playback/belltable.h"
#include "playback/playtarget.h"
#include "settings/zonetable.h"

namespace {

// The custom volume box is read whatever option is chosen; an empty box only
// matters while the custom option is chosen, since then it is the volume.
bool volumeInRange(const RecordEntry &entry)
{
    if (entry.customVolume.isEmpty())
        return !entry.customVolumeChosen;
    bool number = false;
    const int value = entry.customVolume.toInt(&number);
    return number && value >= 0 && value <= 100;
}

} // namespace

QString RecordEntry::check(IniFile &settings, ScheduleRecord &record) const
{
    if (!volumeInRange(*this))
        return tr("音量范围为0-100！");
    if (start.hasEmptyField())
        return tr("数据有空");
    if (music.trimmed().isEmpty())
        return tr("数据有空");
    // A field that is not a number would read as 0: refused, never stored.
    if (!TimeFields::isNumeric(start) || !start.isValid())
        return tr("播放时间不正确!");
    if (stopOn) {
        // An empty stop field names no time: reported like an empty start field.
        if (stop.hasEmptyField())
            return tr("数据有空");
        if (!TimeFields::isNumeric(stop) || !stop.isValid())
            return tr("停止时间不正确!");
    }
    const QString startText = TimeFields::join(start);
    const QString stopText = stopOn ? TimeFields::join(stop) : QString();
    if (stopOn &&
        TimeFields::split(stopText).seconds() - TimeFields::split(startText).seconds() <= 0)
        return tr("结束时间应该晚于播放时间!");

    const QString target = PlayTarget::tobellkey(music.trimmed(), settings);
    if (BellTable::number(target) == 0) {
        // The part before a program's arguments is what must exist.
        if (PlayTarget::parse(target).kind == PlayTarget::Missing)
            return tr("你指定的文件或文件夹:%1不存在，请重新指定！").arg(music.trimmed());
    }
    if (target.size() > MaxTargetLength)
        return tr("对不起，您指定的文件路径太长了，请将文件复制到相对简单的路径再试。");

    QStringList ticked;
    for (const QString &zone : zones) {
        if (tickedZones.contains(zone))
            ticked << zone;
    }
    if (!zones.isEmpty() && ticked.isEmpty())
        return tr("请至少选择一个区域！");

    record = ScheduleRecord();
    // Every zone ticked is stored as every zone: a zone added later rings too.
    record.zones = ticked.size() == zones.size() ? QString() : ZoneTable::joinNames(ticked);
    record.plan = plan;
    record.playtime = startText;
    record.playname = target;
    if (stopOn)
        record.endtime = stopText;
    record.volu = volume;
    // Check1 .. Check6 are Monday .. Saturday (xq2 .. xq7), Check7 Sunday (xq1).
    for (int day = 0; day < 6; ++day)
        record.setPlaysOn(day + 2, days.at(day));
    record.setPlaysOn(1, days.at(6));
    return QString();
}
