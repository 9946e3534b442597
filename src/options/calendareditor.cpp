/*
 * Carries out holiday, plan period, exchanged day and calendar import changes against the
 * database, with the prompter as the voice to the operator. An addition builds a value, lets that
 * value judge itself, and then lets the database refuse it if it clashes with an entry already
 * there; a deletion asks first. The database result decides what follows: Done leads to a true
 * return, while Taken and NotFound are explained here and other failures just return false. An
 * import takes two steps, readImport or checkImport first and storeImport with the kept entries
 * later, and no state is held between them.
 */
#include "calendareditor.h"

#include "common/prompter.h"
#include "common/systemlog.h"
#include "data/database.h"
#include "data/holiday.h"

#include <QCoreApplication>

CalendarEditor::CalendarEditor(Database &database, Prompter &prompter)
    : m_database(database), m_prompter(prompter)
{}

// Works on a trimmed and shortened copy of the name, so the stored entry and the log line both
// carry that copy and not what was typed.
bool CalendarEditor::addDatedHoliday(const QString &name, int year, int firstMonth, int firstDay,
                                     int lastMonth, int lastDay)
{
    // Trimming comes before cutting so that leading blanks do not use up the eight places. A name
    // of blanks alone becomes empty and is refused below; a longer one is shortened without a
    // message.
    const QString trimmed = name.trimmed().left(MaxNameLength);
    if (trimmed.isEmpty()) {
        m_prompter.message(tr("请输入节假日名称!"));
        return false;
    }
    // The dates are turned into text before they are checked, and isValid judges the finished
    // entry, so the database is never asked about a day the calendar does not have.
    const DatedHoliday holiday{trimmed, year, Holiday::monthDayText(firstMonth, firstDay),
                               Holiday::monthDayText(lastMonth, lastDay)};
    if (!holiday.isValid()) {
        m_prompter.message(tr("%1年没有这一天!").arg(year));
        return false;
    }
    // Filled in by the database for the Taken case, where it tells the operator which entry holds
    // the days.
    QString takenBy;
    switch (m_database.calendar().addDatedHoliday(holiday, &takenBy)) {
    case Database::Result::Done:
        // The log texts here are plain literals without tr, so the log keeps one language whatever
        // the interface is translated to.
        logChange(QStringLiteral("设置"), QStringLiteral("增加节假日“%1”%2年 %3至%4")
                                              .arg(holiday.honame)
                                              .arg(year)
                                              .arg(holiday.startdate, holiday.enddate));
        return true;
    case Database::Result::Taken:
        m_prompter.message(tr("这个日期段已被设置为:%1").arg(takenBy));
        return false;
    default:
        return false; // the database has told the operator
    }
}

// The year and both day texts identify the record; the name serves the question and the log line.
bool CalendarEditor::deleteDatedHoliday(const DatedHoliday &holiday)
{
    if (m_prompter.message(tr("是否真的删除%1吗?").arg(holiday.honame), QString(),
                           Prompter::Buttons::YesNo) != Prompter::Answer::Yes)
        return false;
    const Database::Result result =
        m_database.calendar().deleteDatedHoliday(holiday.year, holiday.startdate, holiday.enddate);
    // The record can be gone although the operator still saw it in a list. That gets a message and
    // still returns false, since nothing was deleted by this call.
    if (result == Database::Result::NotFound)
        m_prompter.message(tr("不会吧，竟然找不到这个记录！！！"), tr("真可笑！"));
    if (result == Database::Result::Done)
        logChange(QStringLiteral("设置"), QStringLiteral("删除节假日“%1”%2年 %3至%4")
                                              .arg(holiday.honame)
                                              .arg(holiday.year)
                                              .arg(holiday.startdate, holiday.enddate));
    return result == Database::Result::Done;
}

bool CalendarEditor::addPlanPeriod(const QString &plan, int year, int firstMonth, int firstDay,
                                   int lastMonth, int lastDay)
{
    if (plan.isEmpty()) {
        m_prompter.message(QCoreApplication::translate("CalendarEditor", "请选择计划!"));
        return false;
    }
    const PlanPeriod period{plan, year, Holiday::monthDayText(firstMonth, firstDay),
                            Holiday::monthDayText(lastMonth, lastDay)};
    if (!period.isValid()) {
        // Year 0 stands for every year, so it has its own wording; the other text would read
        // "0年没有这一天!".
        m_prompter.message(
            year == 0 ? QCoreApplication::translate("CalendarEditor", "没有这一天!")
                      : QCoreApplication::translate("CalendarEditor", "%1年没有这一天!").arg(year));
        return false;
    }
    QString takenBy;
    switch (m_database.periods().addPlanPeriod(period, &takenBy)) {
    case Database::Result::Done:
        logChange(QStringLiteral("设置"),
                  QStringLiteral("增加作息时段：%1按计划“%2”").arg(period.daysText(), plan));
        return true;
    case Database::Result::Taken:
        m_prompter.message(tr("这个日期段已被设置为:") + takenBy);
        return false;
    default:
        return false; // the database has told the operator
    }
}

// The question shows the days through shownDaysText, while the log line uses daysText, the same
// form that addPlanPeriod logs, so both entries for one period match.
bool CalendarEditor::deletePlanPeriod(const PlanPeriod &period)
{
    const QString question =
        QCoreApplication::translate("CalendarEditor", "是否真的删除%1按计划“%2”的时段吗?")
            .arg(period.shownDaysText(), period.plan);
    if (m_prompter.message(question, QString(), Prompter::Buttons::YesNo) != Prompter::Answer::Yes)
        return false;
    const Database::Result result = m_database.periods().deletePlanPeriod(period);
    if (result == Database::Result::NotFound)
        m_prompter.message(tr("不会吧，竟然找不到这个记录！！！"), tr("真可笑！"));
    if (result == Database::Result::Done)
        logChange(QStringLiteral("设置"),
                  QStringLiteral("删除作息时段：%1按计划“%2”").arg(period.daysText(), period.plan));
    return result == Database::Result::Done;
}

// Validity covers the date and the weekday together, so one message answers either being missing.
bool CalendarEditor::addExchangedDay(const QDate &date, int weekday)
{
    const ExchangedDay day{date, weekday};
    if (!day.isValid()) {
        m_prompter.message(tr("请选择日期和星期!"));
        return false;
    }
    // Here the clash comes back as a weekday number, not a name, and is turned into text for the
    // message: 2 is shown as Monday.
    int takenBy = 0;
    switch (m_database.calendar().addExchangedDay(day, &takenBy)) {
    case Database::Result::Done:
        logChange(QStringLiteral("设置"),
                  QStringLiteral("增加调休日%1，按%2")
                      .arg(ExchangedDay::dateText(date), ExchangedDay::weekdayName(weekday)));
        return true;
    case Database::Result::Taken:
        m_prompter.message(
            tr("这一天已被设置为调休:按%1").arg(ExchangedDay::shownWeekdayName(takenBy)));
        return false;
    default:
        return false;
    }
}

bool CalendarEditor::deleteExchangedDay(const ExchangedDay &day)
{
    if (m_prompter.message(tr("是否真的删除调休日%1吗?").arg(ExchangedDay::dateText(day.date)),
                           QString(), Prompter::Buttons::YesNo) != Prompter::Answer::Yes)
        return false;
    // An exchanged day is found by its date alone; the weekday it follows plays no part in the
    // deletion.
    const Database::Result result = m_database.calendar().deleteExchangedDay(day.date);
    if (result == Database::Result::NotFound)
        m_prompter.message(tr("不会吧，竟然找不到这个记录！！！"), tr("真可笑！"));
    if (result == Database::Result::Done)
        logChange(QStringLiteral("设置"),
                  QStringLiteral("删除调休日%1").arg(ExchangedDay::dateText(day.date)));
    return result == Database::Result::Done;
}

// The one way into the log, so callers need not test whether setLog was ever called; without a log
// the change still stands and is just not recorded.
void CalendarEditor::logChange(const QString &who, const QString &what)
{
    if (m_log)
        m_log->addChange(who, what);
}

std::optional<CalendarFile::Contents> CalendarEditor::readImport(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    return checkImport(path, CalendarFile::read(path));
}

std::optional<CalendarFile::Contents>
CalendarEditor::checkImport(const QString &path, const CalendarFile::Contents &contents)
{
    // A failed read is tested before an empty list, because a file that could not be read may have
    // no events either, and the operator should then see the reader's reason. Path and reason go
    // into one arg call, so a "%2" inside the path is not replaced.
    if (!contents.ok) {
        m_prompter.message(tr("无法导入“%1”：%2。没有导入任何内容。").arg(path, contents.error));
        return std::nullopt;
    }
    if (contents.events.isEmpty()) {
        m_prompter.message(tr("“%1”中没有全天的节假日或调休日。").arg(path));
        return std::nullopt;
    }
    return contents;
}

bool CalendarEditor::storeImport(const QList<DatedHoliday> &holidays,
                                 const QList<ExchangedDay> &days, const QString &file,
                                 const QDate &date)
{
    int added = 0;
    // Both lists go to the database in a single call, which is what lets them be stored together
    // or not at all. On failure there is neither a log line nor a success message.
    if (m_database.calendar().importCalendar(file, date, holidays, days, &added) !=
        Database::Result::Done)
        return false;
    // Entries handed over but not new were there already. With 3 holidays, 2 working days and 4
    // added, known is 5 - 4 = 1 and the message reports 4 imported and 1 existing; with known at 0
    // the shorter text is used.
    const int known = int(holidays.size() + days.size()) - added;
    logChange(QStringLiteral("导入"),
              QStringLiteral("从日历文件导入节假日%1项、调休日%2项，新增%3项")
                  .arg(holidays.size())
                  .arg(days.size())
                  .arg(added));
    m_prompter.message(known > 0 ? tr("已导入%1项，%2项已经存在。").arg(added).arg(known)
                                 : tr("已导入%1项。").arg(added));
    return true;
}

// Falls back to 2, Monday in the numbering where Sunday is 1. It must test the same list as
// defaultWeekdayReason, or the preview would give a reason that does not fit the weekday.
int CalendarEditor::defaultWeekday() const
{
    const QList<ExchangedDay> days = m_database.calendar().exchangedDays();
    return days.isEmpty() ? 2 : days.last().weekday;
}

QString CalendarEditor::defaultWeekdayReason() const
{
    return m_database.calendar().exchangedDays().isEmpty() ? tr("未注明，默认星期一")
                                                           : tr("未注明，沿用上次的选择");
}

// The date, file name and count are there for the question; the id alone tells the database which
// import to take back.
bool CalendarEditor::undoImport(const CalendarTables::CalendarImport &import)
{
    if (m_prompter.message(
            tr("是否撤销%1导入的“%2”（%3）吗?").arg(import.date, import.file, import.added),
            QString(), Prompter::Buttons::YesNo) != Prompter::Answer::Yes)
        return false;
    const Database::Result result = m_database.calendar().undoCalendarImport(import.id);
    if (result == Database::Result::NotFound)
        m_prompter.message(tr("不会吧，竟然找不到这个记录！！！"), tr("真可笑！"));
    return result == Database::Result::Done;
}
