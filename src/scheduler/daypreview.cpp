/*
 * Finds what the bells do on a given date: of() asks the school calendar first, then reads the
 * records of the weekday the calendar settles on, and summary() puts both into one line of text.
 */
#include "daypreview.h"

#include "data/database.h"

#include <QCoreApplication>

DayPreview DayPreview::of(const Database &database, const QString &plan, const QDate &date)
{
    DayPreview preview;
    preview.date = date;
    preview.run = SchoolCalendar::read(database).dayOf(date);
    // The weekday comes from the calendar's run, not from the date, so a Sunday worked as a Monday
    // lists Monday's records.
    if (preview.run.kind != DayRun::Kind::Holiday && !plan.isEmpty())
        preview.records = database.weekdayRecords(plan, preview.run.weekday);
    return preview;
}

QString DayPreview::summary() const
{
    const QString day = date.toString(QStringLiteral("yyyy/M/d")) + QLatin1Char(' ') +
                        ExchangedDay::shownWeekdayName(SchoolCalendar::weekdayNumber(date))
                            .replace(QStringLiteral("星期天"), QStringLiteral("星期日"));
    if (run.kind == DayRun::Kind::Holiday)
        return QCoreApplication::translate("DayPreview", "%1  %2  不打铃").arg(day, run.reason());
    return QCoreApplication::translate("DayPreview", "%1  %2  %3项")
        .arg(day, run.reason(), QString::number(records.size()));
}
