/*
 * Handles times of day as three separate text fields: splitting and joining the stored form,
 * stepping a field up or down, and filtering what is typed. The typing filters look at one field
 * and let some impossible values through, such as hour 29, so isValid() is still needed on the
 * finished time. It in turn relies on isNumeric(), because toInt() reads text that is no number as
 * 0.
 */
#include "timefields.h"

namespace TimeFields {

namespace {

QString twoDigits(int value)
{
    // Pads but does not cut: 5 becomes "05", 123 stays "123".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Carries and borrows work on the numbers; the caller writes back only what changed.
struct Numbers
{
    int hour;
    int minute;
    int second;
    // Fields whose flag stays false keep their text exactly as typed, so a minute of "7" is not
    // turned into "07" by stepping the hour.
    bool hourChanged = false;
    bool minuteChanged = false;
    bool secondChanged = false;

    void carryHour()
    {
        hour = hour < 23 ? hour + 1 : 0;
        hourChanged = true;
    }
    void borrowHour()
    {
        hour = hour > 0 ? hour - 1 : 23;
        hourChanged = true;
    }
    void carryMinute()
    {
        minuteChanged = true;
        if (minute < 59) {
            ++minute;
            return;
        }
        minute = 0;
        carryHour();
    }
    void borrowMinute()
    {
        minuteChanged = true;
        if (minute > 0) {
            --minute;
            return;
        }
        minute = 59;
        borrowHour();
    }
};

} // namespace

bool Time::isValid() const
{
    // Tests upper limits only, and "ab" passes as 0.
    return hour.toInt() <= 23 && minute.toInt() <= 59 && second.toInt() <= 59;
}

int Time::seconds() const
{
    // Counted from midnight: 7:05:00 is 25200 + 300 = 25500.
    return hour.toInt() * 3600 + minute.toInt() * 60 + second.toInt();
}

Time split(const QString &stored)
{
    // Seven characters mean a one-digit hour, as in "7:05:00"; other lengths are read as
    // "17:05:00". Missing parts become empty fields.
    if (stored.size() == 7)
        return {stored.mid(0, 1), stored.mid(2, 2), stored.mid(5, 2)};
    return {stored.mid(0, 2), stored.mid(3, 2), stored.mid(6, 2)};
}

QString join(const Time &time)
{
    // The hour gets no leading zero, so "07", "5", "0" becomes "7:05:00", the seven-character form
    // split() recognises.
    return QString::number(time.hour.toInt()) + QLatin1Char(':') + twoDigits(time.minute.toInt()) +
           QLatin1Char(':') + twoDigits(time.second.toInt());
}

void step(Time &time, int field, bool up)
{
    Numbers n{time.hour.toInt(), time.minute.toInt(), time.second.toInt()};
    switch (field) {
    case Hour:
        // Wraps within the day, and an hour above 23 is drawn in too: 30 goes to 0 upwards and to
        // 23 downwards.
        if (up)
            n.hour = n.hour < 23 ? n.hour + 1 : 0;
        else
            n.hour = (n.hour >= 1 && n.hour <= 23) ? n.hour - 1 : 23;
        n.hourChanged = true;
        break;
    case Minute:
        // A minute out of range counts as 0 before the step: 75 goes up to 1, or down to 59 with
        // an hour borrowed.
        if (n.minute > 59)
            n.minute = 0;
        n.minuteChanged = true;
        if (up) {
            if (n.minute < 59) {
                ++n.minute;
            } else {
                n.minute = 0;
                n.carryHour();
            }
        } else if (n.minute > 0) {
            --n.minute;
        } else {
            n.minute = 59;
            n.borrowHour();
        }
        break;
    case Second:
        if (n.second > 59)
            n.second = 0;
        n.secondChanged = true;
        if (up) {
            if (n.second < 59) {
                ++n.second;
            } else {
                n.second = 0;
                // The carry can run through all fields: 23:59:59 stepped up by a second becomes
                // 0:00:00.
                n.carryMinute();
            }
        } else if (n.second > 0) {
            --n.second;
        } else {
            n.second = 59;
            n.borrowMinute();
        }
        break;
    default:
        return;
    }
    if (n.hourChanged)
        time.hour = QString::number(n.hour);
    if (n.minuteChanged)
        time.minute = twoDigits(n.minute);
    if (n.secondChanged)
        time.second = twoDigits(n.second);
}

bool acceptsKey(const QString &text, int cursor, int selectedLength, QChar key, bool hourField)
{
    if (key == QLatin1Char('\b'))
        return true;
    if (key < QLatin1Char('0') || key > QLatin1Char('9'))
        return false;
    // The key replaces the selection: with one digit of "12" selected, 2 - 1 + 1 = 2 still fits.
    if (text.size() - selectedLength + 1 > 2)
        return false;
    // The key would become the second digit, so the first must be able to be a tens digit: after
    // "7" an hour takes no more, after "2" it does.
    if (cursor == 1 && selectedLength == 0)
        return text.left(1).toInt() <= (hourField ? 2 : 5);
    return true;
}

bool acceptsText(const QString &text, bool hourField)
{
    if (text.size() > 2)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    // A single digit needs no test of its size, since 0 to 9 suits every field.
    return text.size() < 2 || text.left(1).toInt() <= (hourField ? 2 : 5);
}

bool isNumeric(const Time &time)
{
    // An empty field passes, having no character to refuse, so callers must test for emptiness
    // separately.
    for (const QString *field : {&time.hour, &time.minute, &time.second}) {
        for (const QChar c : *field) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
    }
    return true;
}

} // namespace TimeFields
