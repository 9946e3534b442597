#include "exchangedday.h"

#include <QStringList>

QString ExchangedDay::dateText(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

QDate ExchangedDay::dateFrom(const QString &text)
{
    return QDate::fromString(text, Qt::ISODate);
}

QString ExchangedDay::weekdayName(int weekday)
{
    static const QStringList names = {QStringLiteral("星期天"), QStringLiteral("星期一"),
                                      QStringLiteral("星期二"), QStringLiteral("星期三"),
                                      QStringLiteral("星期四"), QStringLiteral("星期五"),
                                      QStringLiteral("星期六")};
    return weekday >= 1 && weekday <= 7 ? names.at(weekday - 1) : QString();
}

bool operator==(const ExchangedDay &a, const ExchangedDay &b)
{
    return a.date == b.date && a.weekday == b.weekday;
}
