/*
 * Keeps the list of holidays that have a month and day but no year, and carries additions and
 * deletions to the database with messages to the operator. refill() rebuilds the rows from the
 * database, add() appends a single row after storing it, and remove() asks first and then refills.
 * The static helpers supply the month and day lists to choose from.
 */
#include "holidaylist.h"

#include "common/prompter.h"
#include "common/systemlog.h"
#include "data/database.h"
#include "data/holiday.h"

#include <QCoreApplication>

namespace {

// Days of the fixed year the dialog's dates are compared in: any year works,
// since 29 February cannot be chosen.
int dayNumber(int month, int day)
{
    // 28 February gives 59 and 1 March 60.
    return QDate(2001, month, day).dayOfYear();
}

} // namespace

QString HolidayList::gridFormat()
{
    return QCoreApplication::translate(
        "HolidayList", "^No|^    节假日名称    |^  开始日期  |^  结束日期  |         ");
}

HolidayList::HolidayList(const BellContext &context) : m_context(context) {}

void HolidayList::refill()
{
    m_rows.clear();
    // Without a database the list stays empty.
    if (!m_context.database)
        return;
    // The number is just the place in the order of start dates; it is counted anew on each refill
    // and says nothing about the record itself.
    int number = 0;
    for (const Holiday &holiday : m_context.database->holidaysByStartDate()) {
        m_rows.append(
            {QString::number(++number), holiday.honame, holiday.startdate, holiday.enddate});
    }
}

bool HolidayList::add(const QString &name, int startMonth, int startDay, int endMonth, int endDay)
{
    Prompter &prompter = *m_context.prompter;
    const QString honame = name.trimmed();
    if (honame.isEmpty()) {
        prompter.message(tr("请输入节假日名称!"));
        return false;
    }
    const QString first = Holiday::monthDayText(startMonth, startDay);
    const QString last = Holiday::monthDayText(endMonth, endDay);
    // Equal dates pass and make a holiday of one day. A period across the new year is refused: 30
    // December to 2 January compares 2 with 364.
    if (dayNumber(endMonth, endDay) < dayNumber(startMonth, startDay)) {
        prompter.message(tr("开始日期后于结束日期!"));
        return false;
    }
    if (!m_context.database)
        return false;
    QString takenBy;
    // Only Done goes on to the log and the new row. For Taken the database supplies the name of
    // the holiday in the way.
    switch (m_context.database->addHoliday({honame, first, last}, &takenBy)) {
    case Database::Result::Done:
        break;
    case Database::Result::Taken:
        prompter.message(tr("这个日期段已被设置为:%1").arg(takenBy));
        return false;
    case Database::Result::NotFound:
    case Database::Result::Failed: // the database has told the operator
        return false;
    }
    if (m_context.log)
        m_context.log->addChange(QStringLiteral("设置"),
                                 QStringLiteral("增加节假日“%1”%2至%3").arg(honame, first, last));
    // The new row goes to the end with the next number, 6 after 5, and takes its place by start
    // date at the next refill().
    const int number = m_rows.isEmpty() ? 1 : m_rows.constLast().number.toInt() + 1;
    m_rows.append({QString::number(number), honame, first, last});
    return true;
}

void HolidayList::remove(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    // A copy, so the texts stay valid even if the rows change while the question is open.
    const Row row = m_rows.at(index);
    if (m_context.prompter->message(tr("是否真的删除%1吗?").arg(row.honame), QString(),
                                    Prompter::Buttons::YesNo) != Prompter::Answer::Yes)
        return;
    // The record is found by its two dates, not by its name. A missing database counts as Failed,
    // which gives no message here.
    const Database::Result result =
        m_context.database ? m_context.database->deleteHoliday(row.startdate, row.enddate)
                           : Database::Result::Failed;
    if (result == Database::Result::NotFound) {
        m_context.prompter->message(tr("不会吧，竟然找不到这个记录！！！"), tr("真可笑！"));
    } else if (result == Database::Result::Done && m_context.log) {
        m_context.log->addChange(
            QStringLiteral("设置"),
            QStringLiteral("删除节假日“%1”%2至%3").arg(row.honame, row.startdate, row.enddate));
    }
    // Runs after every outcome once the operator has agreed, and so renumbers the rows that
    // remain.
    refill();
}

// February has 28 days whatever the year, as these dates belong to none. A month outside 1 to 12
// counts as 31.
int HolidayList::daysInMonth(int month)
{
    switch (month) {
    case 2:
        return 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

QStringList HolidayList::dayTexts(int month)
{
    QStringList days;
    for (int day = 1; day <= daysInMonth(month); ++day)
        days.append(QString::number(day));
    return days;
}

QStringList HolidayList::monthTexts()
{
    QStringList months;
    for (int month = 1; month <= 12; ++month)
        months.append(QString::number(month));
    return months;
}

// Keeps the day if the new month has it, else takes the last: index 30, the 31st, becomes 29 in
// April, the 30th. With nothing chosen, -1 becomes 0.
int HolidayList::dayIndexAfterMonthChange(int dayIndex, int month)
{
    const int last = daysInMonth(month) - 1;
    return dayIndex < last ? qMax(dayIndex, 0) : last;
}
