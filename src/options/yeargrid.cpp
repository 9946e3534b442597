/*
 * Paints a calendar table from what a SchoolCalendar says about each date. show() finds the 1
 * September that opens the school year, walks the twelve months from there, reduces the calendar's
 * answer to a Day with kindOf() and takes the colour from colourOf(). Between calls only the
 * table's items and labels hold the result, so a changed calendar or a new day needs another
 * show().
 */
#include "yeargrid.h"

#include <QHeaderView>

YearGrid::YearGrid(QWidget *parent) : QTableWidget(12, 31, parent)
{
    setObjectName(QStringLiteral("YearGrid"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(21);
    horizontalHeader()->setMinimumSectionSize(21);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(20);
    QStringList days;
    for (int d = 1; d <= 31; ++d)
        days << QString::number(d);
    setHorizontalHeaderLabels(days);
}

QDate YearGrid::schoolYearStart(const QDate &date)
{
    // 2024-03-15 gives 2023-09-01, while 2024-09-01 gives itself.
    return QDate(date.month() >= 9 ? date.year() : date.year() - 1, 9, 1);
}

QPair<int, int> YearGrid::cellOf(const QDate &first, const QDate &date)
{
    // From 2023-09-01, the date 2024-02-29 gives 12 + 2 - 9 = 5 months, so row 5 and column 28,
    // the cell show() fills for it.
    const int months = (date.year() - first.year()) * 12 + date.month() - first.month();
    return {months, date.day() - 1};
}

YearGrid::Day YearGrid::kindOf(const DayRun &run, const QDate &date)
{
    // The run's kind decides before the weekday does: an exchanged Saturday is Exchanged, not
    // Weekend.
    if (run.kind == DayRun::Kind::Holiday)
        return Day::Holiday;
    if (run.kind == DayRun::Kind::Exchanged)
        return Day::Exchanged;
    const int weekday = SchoolCalendar::weekdayNumber(date);
    return weekday == 1 || weekday == 7 ? Day::Weekend : Day::Working;
}

QColor YearGrid::colourOf(Day day)
{
    switch (day) {
    case Day::Working:
        return QColor(0xc8, 0xe6, 0xc9); // green
    case Day::Holiday:
        return QColor(0xef, 0x9a, 0x9a); // red
    case Day::Exchanged:
        return QColor(0xff, 0xcc, 0x80); // orange
    case Day::Weekend:
        break;
    }
    return QColor();
}

void YearGrid::show(const SchoolCalendar &calendar, const QDate &today)
{
    const QDate first = schoolYearStart(today);
    QStringList months;
    clearContents();
    for (int row = 0; row < 12; ++row) {
        const QDate month = first.addMonths(row);
        months << tr("%1年%2月").arg(month.year()).arg(month.month());
        // A month shorter than 31 days leaves its last cells without an item, so item() is null
        // there.
        for (int day = 1; day <= month.daysInMonth(); ++day) {
            const QDate date(month.year(), month.month(), day);
            const DayRun run = calendar.dayOf(date);
            const Day kind = kindOf(run, date);
            auto *item = new QTableWidgetItem;
            item->setData(Qt::UserRole, int(kind));
            if (kind != Day::Weekend)
                item->setBackground(colourOf(kind));
            const QString why = run.why();
            item->setToolTip(date.toString(QStringLiteral("yyyy/M/d ")) +
                             (kind == Day::Holiday ? tr("不打铃：") : QString()) +
                             (why.isEmpty() ? run.reason() : why));
            if (date == today) {
                item->setText(QStringLiteral("●"));
                item->setTextAlignment(Qt::AlignCenter);
            }
            // The table takes ownership of the item; clearContents() deletes it on the next
            // show().
            setItem(row, day - 1, item);
        }
    }
    setVerticalHeaderLabels(months);
}
