#pragma once

#include <QChar>
#include <QString>

// The record editor's time fields: hour, minute and second as the operator
// types them, the key rules while typing, the spin-arrow steps with their
// carries and borrows, and the stored H:MM:SS text.
namespace TimeFields {

enum Field { Hour = 1, Minute = 2, Second = 3 };

struct Time
{
    QString hour;
    QString minute;
    QString second;

    bool hasEmptyField() const { return hour.isEmpty() || minute.isEmpty() || second.isEmpty(); }
    // Hour at most 23, minute and second at most 59.
    bool isValid() const;
    int seconds() const; // since midnight
};

// A stored time: 7 characters are H:MM:SS, any other length HH:MM:SS.
Time split(const QString &stored);

// The stored form: the hour without a leading zero, minutes and seconds as two
// digits (07, 5, 0 give 7:05:00).
QString join(const Time &time);

// One click of the spin arrows on field (up or down). An empty field counts
// as 0. Only the fields that change are rewritten: hours without a leading
// zero, minutes and seconds as two digits.
void step(Time &time, int field, bool up);

// Whether a typed character is taken by a field holding text, with the caret
// at cursor and selected characters replaced. Backspace ('\b') always is;
// other characters only as digits, at most two in the field, and the second
// digit only after a first one of at most 2 (hour) or 5 (minute, second).
bool acceptsKey(const QString &text, int cursor, int selectedLength, QChar key, bool hourField);

// Whether a field may hold text however it got there (typed, pasted, dropped):
// empty, or one or two digits of which a second follows a first of at most 2
// (hour) or 5 (minute, second). "8:30" or " 8" are refused, never read as 0.
bool acceptsText(const QString &text, bool hourField);

// Whether every field holds only the digits 0 to 9 (empty fields included).
bool isNumeric(const Time &time);

} // namespace TimeFields
