#include "tickphase.h"

#include <QTime>

#include <algorithm>

int TickPhase::delay(const QTime &now, int interval, int period, int margin)
{
    const int ahead = std::max(0, interval - period);
    // addMSecs wraps at midnight; a day is a whole number of periods, so the
    // phase carries over unchanged.
    return ahead + period - offset(now.addMSecs(ahead), period, margin);
}

int TickPhase::offset(const QTime &moment, int period, int margin)
{
    const int remainder = (moment.msecsSinceStartOfDay() - margin) % period;
    return remainder < 0 ? remainder + period : remainder;
}
