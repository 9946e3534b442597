/*
 * Builds the settings group box for holidays and keeps its table in step with a screenless list of
 * periods. Adding and deleting go through that list and the table is then filled again from its
 * rows, so a table row number doubles as a list index. With a database and a prompter at hand the
 * page also gets tabs for the school calendar and a view of the year. A date can be looked up too:
 * the calendar rules tell what decides it, and the matching row becomes current on its tab.
 */
#include "holidaypage.h"

#include "addholiday.h"
#include "calendarpage.h"
#include "yeargrid.h"

#include "common/clock.h"
#include "common/gridformat.h"
#include "data/database.h"
#include "scheduler/schoolcalendar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

HolidayPage::HolidayPage(const BellContext &context, QWidget *parent)
    : QGroupBox(tr("节假日期间的铃声将自动被屏蔽。"), parent), m_list(context),
      m_grid(new QTableWidget(this))
{
    setObjectName(QStringLiteral("Frame3"));
    m_grid->setObjectName(QStringLiteral("MSFlexGrid1"));
    m_grid->setAccessibleName(title());
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);

    // Each column as wide as its header text with its blanks.
    const QList<GridColumn> columns = GridFormat::parse(HolidayList::gridFormat());
    m_grid->setColumnCount(int(columns.size()));
    const QFontMetrics metrics = m_grid->fontMetrics();
    int width = 0;
    for (int c = 0; c < columns.size(); ++c) {
        auto *header = new QTableWidgetItem(columns.at(c).header.trimmed());
        header->setTextAlignment(columns.at(c).alignment);
        m_grid->setHorizontalHeaderItem(c, header);
        const int columnWidth = metrics.horizontalAdvance(columns.at(c).header) + 12;
        m_grid->setColumnWidth(c, columnWidth);
        width += columnWidth;
    }
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
    m_grid->setMinimumSize(width + 4 + m_grid->frameWidth() * 2, 240);

    auto *add = new QPushButton(tr("增  加"), this);
    add->setObjectName(QStringLiteral("Command23"));
    // An auto-default button could take the Enter key inside a dialog, so both buttons here opt
    // out.
    add->setAutoDefault(false);
    auto *remove = new QPushButton(tr("删  除"), this);
    remove->setObjectName(QStringLiteral("Command24"));
    remove->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &HolidayPage::openAddDialog);
    connect(remove, &QPushButton::clicked, this, &HolidayPage::deleteCurrent);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(remove);
    auto *recurring = new QWidget(this);
    auto *recurringLayout = new QVBoxLayout(recurring);
    recurringLayout->addWidget(m_grid);
    recurringLayout->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    // Without a database or a prompter the page is the recurring grid alone. m_calendar, m_tabs,
    // m_yearGrid and m_database then stay null, which is why later methods test before using them.
    if (!context.database || !context.prompter) {
        layout->addWidget(recurring);
        return;
    }
    // The school calendar (periods of one year, exchanged days, import) on a
    // second tab; the recurring periods keep their page as it was.
    m_calendar = new CalendarPage(*context.database, *context.prompter,
                                  context.clock ? context.clock->currentDate() : QDate(), this);
    m_calendar->setLog(context.log);
    m_calendar->setSettings(context.settings);
    connect(m_calendar, &CalendarPage::subscriptionChanged, this,
            &HolidayPage::subscriptionChanged);
    m_database = context.database;
    auto *tabs = new QTabWidget(this);
    m_tabs = tabs;
    tabs->setObjectName(QStringLiteral("HolidayTabs"));
    // The recurring page has to stay the first tab, because showDecidingRow selects it by index 0.
    tabs->addTab(recurring, tr("每年的节假日"));
    tabs->addTab(m_calendar, tr("校历：某年节假日与调休"));
    // The year at a glance, drawn again each time its tab is shown.
    m_today = context.clock ? context.clock->currentDate() : QDate::currentDate();
    auto *year = new QWidget(this);
    auto *yearLayout = new QVBoxLayout(year);
    auto *legend = new QLabel(tr("绿：上课日  红：节假日  橙：调休上班  ●：今天"), year);
    legend->setObjectName(QStringLiteral("YearLegend"));
    m_yearGrid = new YearGrid(year);
    yearLayout->addWidget(legend);
    yearLayout->addWidget(m_yearGrid);
    tabs->addTab(year, tr("全年一览"));
    // Connected after the tabs are added, and other tabs fail the test, so the year is not read
    // from the database while the page is being built.
    connect(tabs, &QTabWidget::currentChanged, this, [this, year](int index) {
        if (m_tabs->widget(index) == year)
            m_yearGrid->show(SchoolCalendar::read(*m_database), m_today);
    });
    layout->addWidget(tabs);
}

// Asks the calendar rules what kind of day date is. A holiday that is not tied to one year is
// looked for in the recurring grid; anything else is handed to the calendar page.
bool HolidayPage::showDecidingRow(const QDate &date)
{
    if (!m_database || !m_calendar)
        return false;
    const DayRun run = SchoolCalendar::read(*m_database).dayOf(date);
    if (run.kind == DayRun::Kind::Holiday && !run.datedHoliday) {
        // The first recurring period in stored order decides; the grid is by first day.
        for (const Holiday &period : m_database->holidaysInStoredOrder()) {
            if (!period.covers(date))
                continue;
            const QList<HolidayList::Row> &rows = m_list.rows();
            for (int r = 0; r < rows.size(); ++r) {
                // Stored order and grid order differ, so the row is found by its first and last
                // day, not by position. Of two rows with the same days the upper one is taken. No
                // match, as when the grid has not been filled yet, ends in false.
                if (rows.at(r).startdate == period.startdate &&
                    rows.at(r).enddate == period.enddate) {
                    m_tabs->setCurrentIndex(0);
                    m_grid->setCurrentCell(r, 1);
                    m_grid->scrollToItem(m_grid->item(r, 1));
                    m_grid->setFocus();
                    return true;
                }
            }
            return false;
        }
        return false;
    }
    if (!m_calendar->showDecidingRow(run))
        return false;
    // The tab turns only after the calendar has found the row, so a failed search leaves the user
    // where they were.
    m_tabs->setCurrentWidget(m_calendar);
    return true;
}

AddHoliday *HolidayPage::addDialog() const
{
    return m_addDialog;
}

void HolidayPage::viewholiday()
{
    // The list must be refilled first, since showRows copies what the list holds and reads nothing
    // from the database itself.
    m_list.refill();
    showRows();
    if (m_calendar)
        m_calendar->reload();
}

// Redraws the table from m_list. Call it after each change to the list, or deleteCurrent would
// pass an index that means another period.
void HolidayPage::showRows()
{
    const QList<GridColumn> columns = GridFormat::parse(HolidayList::gridFormat());
    const QList<HolidayList::Row> &rows = m_list.rows();
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const HolidayList::Row &row = rows.at(r);
        // The fifth text is empty and has no field in Row behind it. columns.value(c) below yields
        // a default column where the format has fewer, instead of reading past the end.
        const QStringList texts{row.number, row.honame, row.startdate, row.enddate, QString()};
        for (int c = 0; c < texts.size(); ++c) {
            auto *item = new QTableWidgetItem(texts.at(c));
            item->setTextAlignment(columns.value(c).alignment | Qt::AlignVCenter);
            m_grid->setItem(r, c, item);
        }
    }
    // As in the grid it copies, there is always a current row: the first one
    // after filling, the one that moved up after a deletion.
    const int current = m_grid->currentRow();
    // With two rows left, a current row of 2 becomes 1 and a current row of -1 becomes 0. With no
    // rows nothing is selected, and deleteCurrent then returns early.
    if (!rows.isEmpty() && (current < 0 || current >= rows.size()))
        m_grid->setCurrentCell(current < 0 ? 0 : int(rows.size()) - 1, 1);
}

void HolidayPage::openAddDialog()
{
    // One dialog at a time: the QPointer turns null by itself when WA_DeleteOnClose destroys the
    // closed dialog, which allows the next one.
    if (m_addDialog)
        return;
    m_addDialog = new AddHoliday(&m_list, this);
    m_addDialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_addDialog, &QDialog::accepted, this, [this] {
        showRows();
        // The list appends a new period as its last row, so that is the row to select; it moves to
        // its place by first day at the next refill.
        m_grid->setCurrentCell(m_grid->rowCount() - 1, 1);
    });
    // open() returns at once, so the result has to arrive through the accepted connection above.
    m_addDialog->open();
}

void HolidayPage::deleteCurrent()
{
    // No period rows: nothing to delete.
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    // The list asks the user itself; the redraw that follows is harmless if the answer was no.
    m_list.remove(row);
    showRows();
}
