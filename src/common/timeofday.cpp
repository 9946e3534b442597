/*
 * Converts between stored time texts and QTime; the functions that take text rest on parse(),
 * whose invalid QTime marks a text that is no time.
 */
#include "timeofday.h"

#include <QRegularExpression>

namespace TimeOfDay {

QTime parse(const QString &text)
{
    // Only the shape is checked here. 25:00:00 matches, but QTime refuses the hour and the result
    // is invalid.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2}):(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    return QTime(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

QString format(const QTime &time)
{
    return time.toString(QStringLiteral("H:mm:ss"));
}

QString normalise(const QString &text)
{
    const QTime time = parse(text);
    return time.isValid() ? format(time) : text;
}

int secondsOf(const QString &text)
{
    const QTime time = parse(text);
    return time.isValid() ? secondsOf(time) : -1;
}

int secondsOf(const QTime &time)
{
    // 8:05:00 gives 8 * 3600 + 5 * 60 = 29100.
    return time.msecsSinceStartOfDay() / 1000;
}

} // namespace TimeOfDay
