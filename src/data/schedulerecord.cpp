/*
 * Reads and sets weekday flags; days outside 1 to 7 read as off and are ignored when set.
 */
#include "schedulerecord.h"

bool ScheduleRecord::playsOn(int weekday) const
{
    return weekday >= 1 && weekday <= 7 && xq[weekday - 1] == yes();
}

void ScheduleRecord::setPlaysOn(int weekday, bool on)
{
    if (weekday >= 1 && weekday <= 7)
        xq[weekday - 1] = on ? yes() : no();
}
