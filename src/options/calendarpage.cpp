/*
 * Shows four tables read from the database (holidays of one year, exchanged working days, plan
 * periods and import records) and passes changes to them through a CalendarEditor. reload() copies
 * the records into the m_shown lists and fills the tables in the same order, so a table row is
 * also the index into its list; deleting, undoing and row selection depend on that. The dialogs
 * for adding store through the editor themselves, and the page reloads once they are accepted. An
 * import goes in stages: a job reads the chosen file, the editor checks the contents, the preview
 * collects the operator's choice and the editor stores it.
 */
#include "calendarpage.h"

#include "calendareditor.h"
#include "calendarimportdialog.h"
#include "common/prompter.h"
#include "data/calendarfilejob.h"
#include "data/database.h"
#include "datedholidaydialog.h"
#include "exchangeddaydialog.h"
#include "planperioddialog.h"
#include "scheduler/schoolcalendar.h"
#include "subscriptiondialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Whole-row, single selection lets currentRow() name the one record a button acts on. Sorting
// stays off, as is Qt's default: sorted rows would no longer match the m_shown lists, and a delete
// would hit another record.
QTableWidget *table(QWidget *parent, const QString &name, const QStringList &headers)
{
    auto *grid = new QTableWidget(0, int(headers.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->setVisible(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setMinimumSectionSize(90);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// The row must already exist, so callers set the row count first. The grid takes ownership of each
// item and deletes the one it replaces, which is why reload() can overwrite the cells again and
// again.
void setRow(QTableWidget *grid, int row, const QStringList &texts)
{
    for (int column = 0; column < texts.size(); ++column) {
        auto *item = new QTableWidgetItem(texts.at(column));
        item->setTextAlignment(Qt::AlignCenter);
        grid->setItem(row, column, item);
    }
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// The grids start as children of the page and move to their group box when they are added to its
// layout. Log and settings come later through their setters, so nothing here may rely on them.
CalendarPage::CalendarPage(Database &database, Prompter &prompter, const QDate &today,
                           QWidget *parent)
    : QWidget(parent), m_database(database), m_prompter(prompter),
      m_editor(new CalendarEditor(database, prompter)), m_today(today),
      m_holidays(table(this, QStringLiteral("DatedGrid"),
                       {tr("节假日名称"), tr("年份"), tr("开始日期"), tr("结束日期")})),
      m_workdays(
          table(this, QStringLiteral("WorkdayGrid"), {tr("调休日期"), tr("星期"), tr("打铃计划")})),
      m_planPeriods(table(this, QStringLiteral("PlanPeriodGrid"), {tr("日期段"), tr("打铃计划")})),
      m_imports(
          table(this, QStringLiteral("ImportGrid"), {tr("导入日期"), tr("文件"), tr("导入的内容")}))
{
    setObjectName(QStringLiteral("CalendarPage"));
    auto *holidayBox = new QGroupBox(tr("某一年的节假日（春节、清明、端午、中秋等）"), this);
    auto *holidayLayout = new QGridLayout(holidayBox);
    holidayLayout->addWidget(m_holidays, 0, 0, 1, 3);
    QPushButton *addHoliday = button(holidayBox, QStringLiteral("CommandAddDated"), tr("增  加"));
    QPushButton *deleteHoliday =
        button(holidayBox, QStringLiteral("CommandDeleteDated"), tr("删  除"));
    holidayLayout->addWidget(addHoliday, 1, 1);
    holidayLayout->addWidget(deleteHoliday, 1, 2);

    auto *workdayBox = new QGroupBox(tr("调休工作日（按所选星期的计划打铃）"), this);
    auto *workdayLayout = new QGridLayout(workdayBox);
    workdayLayout->addWidget(m_workdays, 0, 0, 1, 3);
    QPushButton *addWorkday = button(workdayBox, QStringLiteral("CommandAddWorkday"), tr("增  加"));
    QPushButton *deleteWorkday =
        button(workdayBox, QStringLiteral("CommandDeleteWorkday"), tr("删  除"));
    workdayLayout->addWidget(addWorkday, 1, 1);
    workdayLayout->addWidget(deleteWorkday, 1, 2);

    auto *planBox = new QGroupBox(tr("按日期的作息计划（其他日子按当前计划打铃）"), this);
    auto *planLayout = new QGridLayout(planBox);
    planLayout->addWidget(m_planPeriods, 0, 0, 1, 3);
    QPushButton *addPlanPeriod =
        button(planBox, QStringLiteral("CommandAddPlanPeriod"), tr("增  加"));
    QPushButton *deletePlanPeriod =
        button(planBox, QStringLiteral("CommandDeletePlanPeriod"), tr("删  除"));
    planLayout->addWidget(addPlanPeriod, 1, 1);
    planLayout->addWidget(deletePlanPeriod, 1, 2);

    auto *importBox = new QGroupBox(tr("导入记录"), this);
    auto *importLayout = new QGridLayout(importBox);
    m_imports->setMaximumHeight(110);
    importLayout->addWidget(m_imports, 0, 0, 1, 3);
    QPushButton *import = button(importBox, QStringLiteral("CommandImport"), tr("导入..."));
    QPushButton *undo = button(importBox, QStringLiteral("CommandUndoImport"), tr("撤销导入"));
    m_subscribe = button(importBox, QStringLiteral("CommandSubscribe"), tr("订阅..."));
    // Stays off until setSettings() brings settings, because the subscription dialog is given a
    // reference to them.
    m_subscribe->setEnabled(false);
    importLayout->addWidget(m_subscribe, 1, 0);
    importLayout->addWidget(import, 1, 1);
    importLayout->addWidget(undo, 1, 2);

    auto *layout = new QGridLayout(this);
    layout->addWidget(holidayBox, 0, 0, 1, 2);
    layout->addWidget(workdayBox, 1, 0, 1, 2);
    layout->addWidget(planBox, 2, 0, 1, 2);
    layout->addWidget(importBox, 3, 0, 1, 2);

    connect(addHoliday, &QPushButton::clicked, this, &CalendarPage::addHoliday);
    connect(deleteHoliday, &QPushButton::clicked, this, &CalendarPage::deleteHoliday);
    connect(addWorkday, &QPushButton::clicked, this, &CalendarPage::addExchangedDay);
    connect(deleteWorkday, &QPushButton::clicked, this, &CalendarPage::deleteExchangedDay);
    connect(addPlanPeriod, &QPushButton::clicked, this, &CalendarPage::addPlanPeriod);
    connect(deletePlanPeriod, &QPushButton::clicked, this, &CalendarPage::deletePlanPeriod);
    connect(import, &QPushButton::clicked, this, &CalendarPage::importFile);
    connect(undo, &QPushButton::clicked, this, &CalendarPage::undoImport);
    connect(m_subscribe, &QPushButton::clicked, this, &CalendarPage::subscribe);
    // Comes last, as it needs all four grids.
    reload();
}

// The editor makes the changes and so gets the log; the page keeps no pointer of its own.
void CalendarPage::setLog(SystemLog *log)
{
    m_editor->setLog(log);
}

// The settings are not owned and must outlive their use here. Passing null later turns the button
// off again.
void CalendarPage::setSettings(IniFile *settings)
{
    m_settings = settings;
    m_subscribe->setEnabled(settings != nullptr);
}

void CalendarPage::subscribe()
{
    if (!m_settings)
        return;
    SubscriptionDialog dialog(*m_settings, m_prompter, this);
    // The four lists are left as they are: an accepted dialog is only announced, and acting on the
    // new subscription is up to whoever listens.
    if (dialog.exec() == QDialog::Accepted)
        Q_EMIT subscriptionChanged();
}

CalendarPage::~CalendarPage()
{
    // The editor was created without a parent, so the page has to delete it itself.
    delete m_editor;
}

// Must follow each change to the records, or the rows and the m_shown lists go on describing the
// old state. All four lists are read anew, since one action can touch several of them, as undoing
// an import may.
void CalendarPage::reload()
{
    m_shownHolidays = m_database.calendar().datedHolidays();
    m_holidays->setRowCount(int(m_shownHolidays.size()));
    for (int row = 0; row < m_shownHolidays.size(); ++row) {
        const DatedHoliday &holiday = m_shownHolidays.at(row);
        // An end that falls in another year than the holiday's gets its year in front, as the year
        // column names only the first: a holiday of 2025 that ends in 2026 shows "2026年" and then
        // the stored end. Where no last day can be worked out, the invalid date leaves the stored
        // text alone.
        const QDate last = holiday.lastDay().value_or(QDate());
        const QString end = last.isValid() && last.year() != holiday.year
                                ? tr("%1年%2").arg(last.year()).arg(holiday.enddate)
                                : holiday.enddate;
        setRow(m_holidays, row,
               {holiday.honame, QString::number(holiday.year), holiday.startdate, end});
    }
    m_shownWorkdays = m_database.calendar().exchangedDays();
    m_workdays->setRowCount(int(m_shownWorkdays.size()));
    for (int row = 0; row < m_shownWorkdays.size(); ++row) {
        const ExchangedDay &day = m_shownWorkdays.at(row);
        // The second column is the weekday the date really falls on, the third the one whose plan
        // it follows. A Saturday worked as a Monday shows Saturday, then "按" and Monday.
        setRow(m_workdays, row,
               {day.date.toString(tr("yyyy年M月d日")),
                ExchangedDay::weekdayName(SchoolCalendar::weekdayNumber(day.date)),
                tr("按") + ExchangedDay::weekdayName(day.weekday)});
    }
    m_shownPlanPeriods = m_database.periods().planPeriods();
    m_planPeriods->setRowCount(int(m_shownPlanPeriods.size()));
    for (int row = 0; row < m_shownPlanPeriods.size(); ++row) {
        const PlanPeriod &period = m_shownPlanPeriods.at(row);
        setRow(m_planPeriods, row, {period.shownDaysText(), period.plan});
    }
    m_shownImports = m_database.calendar().calendarImports();
    m_imports->setRowCount(int(m_shownImports.size()));
    for (int row = 0; row < m_shownImports.size(); ++row) {
        const CalendarTables::CalendarImport &import = m_shownImports.at(row);
        setRow(m_imports, row, {import.date, import.file, import.added});
    }
}

namespace {

// Finds the record by equality, not by position, so it must match one from the last reload(). If
// none matches, the result is false and the current row stays; among equal records the first is
// taken.
template<typename Item>
bool selectRow(QTableWidget *grid, const QList<Item> &shown, const Item &wanted)
{
    const int row = int(shown.indexOf(wanted));
    if (row < 0)
        return false;
    // One cell is enough to mark the whole row, as the grid selects by rows. The row also becomes
    // the one the delete button acts on.
    grid->setCurrentCell(row, 0);
    grid->scrollToItem(grid->item(row, 0));
    grid->setFocus();
    return true;
}

} // namespace

// False means that no row could be shown. A holiday run without a dated holiday stops at the first
// test and never tries the plans, while an exchanged run without its record falls through to the
// plan period, as do the other kinds.
bool CalendarPage::showDecidingRow(const DayRun &run)
{
    if (run.kind == DayRun::Kind::Holiday)
        return run.datedHoliday && selectRow(m_holidays, m_shownHolidays, *run.datedHoliday);
    if (run.kind == DayRun::Kind::Exchanged && run.exchanged)
        return selectRow(m_workdays, m_shownWorkdays, *run.exchanged);
    return run.period && selectRow(m_planPeriods, m_shownPlanPeriods, *run.period);
}

void CalendarPage::undoImport()
{
    const int row = m_imports->currentRow();
    // currentRow() is -1 while no row is current; the upper bound keeps the index inside the list.
    if (row < 0 || row >= m_shownImports.size())
        return;
    // The record is read from the list before reload() replaces that list. The reload does not
    // depend on the outcome, so the grids show what the database holds either way.
    m_editor->undoImport(m_shownImports.at(row));
    reload();
}

void CalendarPage::addPlanPeriod()
{
    // The plan names are fetched at each opening, so the dialog offers those that exist now.
    // Today's year is passed along with them.
    PlanPeriodDialog dialog(*m_editor, m_database.planNames(), m_today.year(), this);
    if (dialog.exec() == QDialog::Accepted)
        reload();
}

void CalendarPage::deletePlanPeriod()
{
    const int row = m_planPeriods->currentRow();
    if (row < 0 || row >= m_shownPlanPeriods.size())
        return;
    // As with undoing, the lists are reloaded whether or not the record was deleted.
    m_editor->deletePlanPeriod(m_shownPlanPeriods.at(row));
    reload();
}

void CalendarPage::addHoliday()
{
    DatedHolidayDialog dialog(*m_editor, m_today.year(), this);
    if (dialog.exec() == QDialog::Accepted)
        reload();
}

void CalendarPage::deleteHoliday()
{
    const int row = m_holidays->currentRow();
    if (row < 0 || row >= m_shownHolidays.size())
        return;
    m_editor->deleteDatedHoliday(m_shownHolidays.at(row));
    reload();
}

void CalendarPage::addExchangedDay()
{
    ExchangedDayDialog dialog(*m_editor, m_today, this);
    if (dialog.exec() == QDialog::Accepted)
        reload();
}

void CalendarPage::deleteExchangedDay()
{
    const int row = m_workdays->currentRow();
    if (row < 0 || row >= m_shownWorkdays.size())
        return;
    m_editor->deleteExchangedDay(m_shownWorkdays.at(row));
    reload();
}

void CalendarPage::importFile()
{
    // One reading at a time: the flag is set just before the job starts and cleared when its
    // result arrives. Leaving the file dialog without a choice returns before the flag is set.
    if (m_importing)
        return;
    const QString path = m_prompter.openFile(CalendarEditor::importTitle(),
                                             CalendarEditor::importFilter(), QString());
    if (path.isEmpty())
        return;
    // Read on a worker: the schedule clock lives on this thread. A reading
    // that takes over a second shows a progress bar.
    auto *job = new CalendarFileJob(this);
    // The null button text leaves out the cancel button, and the range 0 to 0 makes a busy bar, as
    // no progress is reported while reading.
    auto *progress = new QProgressDialog(tr("正在读取“%1”……").arg(path), QString(), 0, 0, this);
    progress->setObjectName(QStringLiteral("ImportProgress"));
    progress->setWindowTitle(CalendarEditor::importTitle());
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(1000);
    // Starts the wait of 1000 ms. A reading that ends sooner closes the dialog before it has
    // appeared.
    progress->setValue(0);
    m_importing = true;
    // Connected before start(), so that the result cannot be missed. With the page as context
    // object the handler runs on the page's thread and is dropped if the page is destroyed first.
    connect(job, &CalendarFileJob::finished, this,
            [this, job, path, progress](const CalendarFile::Contents &contents) {
                // The window-modal bar has to go before the preview opens. Both objects are
                // deleted later and not at once, because the job is the sender of the signal being
                // handled here.
                progress->close();
                progress->deleteLater();
                job->deleteLater();
                // The flag covers the reading only; after this the modal preview keeps the
                // operator away from the import button.
                m_importing = false;
                previewImport(path, contents);
            });
    job->start(path);
}

// Nothing is stored before the preview is accepted. The editor may refuse the contents, which ends
// the import here, and the preview shows what the editor returned, not what was read.
void CalendarPage::previewImport(const QString &path, const CalendarFile::Contents &read)
{
    const std::optional<CalendarFile::Contents> contents = m_editor->checkImport(path, read);
    if (!contents)
        return;
    CalendarImportDialog preview(*contents, m_editor->defaultWeekday(),
                                 m_editor->defaultWeekdayReason(), this);
    if (preview.exec() != QDialog::Accepted)
        return;
    // The lists are reloaded only if the editor reports success, but importDone() follows every
    // accepted preview. A refused file or a cancelled preview sends no signal.
    if (m_editor->storeImport(preview.chosenHolidays(), preview.chosenWorkdays(), path, m_today))
        reload();
    Q_EMIT importDone();
}
