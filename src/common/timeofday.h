#pragma once

#include <QString>
#include <QTime>

// Times of day as the schedule keeps them: text in the long time form
// (8:05:00, 13:05:30), compared in whole seconds.
namespace TimeOfDay {

// Reads a stored time of day ("7:00:00", "07:00:00", "7:0:0"); invalid when it is none.
QTime parse(const QString &text);
// The long time form: hour without a leading zero (8:05:00).
QString format(const QTime &time);
// The stored text in the long time form; "" stays "".
QString normalise(const QString &text);
// Whole seconds since midnight of a stored time of day; -1 when the text is no time.
int secondsOf(const QString &text);
// Whole seconds since midnight of a time, the milliseconds cut off.
int secondsOf(const QTime &time);

} // namespace TimeOfDay
