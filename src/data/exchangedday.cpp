/*
 * Converts the parts of an exchanged working day to text: the date to and from its stored ISO
 * form, the weekday number to its Chinese or translated name. The numbers start with Sunday as 1,
 * unlike QDate::dayOfWeek(), where Monday is 1.
 */
#include "exchangedday.h"

#include <QCoreApplication>
#include <QStringList>

QString ExchangedDay::dateText(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

QDate ExchangedDay::dateFrom(const QString &text)
{
    // A text that is not an ISO date gives an invalid QDate, which makes isValid() of the record
    // false.
    return QDate::fromString(text, Qt::ISODate);
}

QString ExchangedDay::weekdayName(int weekday)
{
    static const QStringList names = {QStringLiteral("星期天"), QStringLiteral("星期一"),
                                      QStringLiteral("星期二"), QStringLiteral("星期三"),
                                      QStringLiteral("星期四"), QStringLiteral("星期五"),
                                      QStringLiteral("星期六")};
    // 1 takes index 0, 星期天, and 7 takes index 6, 星期六; any other number gives an empty name instead
    // of reading past the list.
    return weekday >= 1 && weekday <= 7 ? names.at(weekday - 1) : QString();
}

QString ExchangedDay::shownWeekdayName(int weekday)
{
    // The names are only marked here and translated on each call, so a change of language takes
    // effect at once. Their order must match weekdayName().
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("ExchangedDay", "星期天"), QT_TRANSLATE_NOOP("ExchangedDay", "星期一"),
        QT_TRANSLATE_NOOP("ExchangedDay", "星期二"), QT_TRANSLATE_NOOP("ExchangedDay", "星期三"),
        QT_TRANSLATE_NOOP("ExchangedDay", "星期四"), QT_TRANSLATE_NOOP("ExchangedDay", "星期五"),
        QT_TRANSLATE_NOOP("ExchangedDay", "星期六")};
    return weekday >= 1 && weekday <= 7
               ? QCoreApplication::translate("ExchangedDay", names[weekday - 1])
               : QString();
}

bool operator==(const ExchangedDay &a, const ExchangedDay &b)
{
    return a.date == b.date && a.weekday == b.weekday;
}
