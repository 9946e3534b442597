#include "holidaypage.h"

#include "addholiday.h"
#include "calendarpage.h"

#include "common/clock.h"
#include "common/gridformat.h"

#include <QHBoxLayout>
#include <QHeaderView>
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
    if (!context.database || !context.prompter) {
        layout->addWidget(recurring);
        return;
    }
    // The school calendar (periods of one year, exchanged days, import) on a
    // second tab; the recurring periods keep their page as it was.
    m_calendar = new CalendarPage(*context.database, *context.prompter,
                                  context.clock ? context.clock->currentDate() : QDate(), this);
    m_calendar->setLog(context.log);
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("HolidayTabs"));
    tabs->addTab(recurring, tr("每年的节假日"));
    tabs->addTab(m_calendar, tr("校历：某年节假日与调休"));
    layout->addWidget(tabs);
}

AddHoliday *HolidayPage::addDialog() const
{
    return m_addDialog;
}

void HolidayPage::viewholiday()
{
    m_list.refill();
    showRows();
    if (m_calendar)
        m_calendar->reload();
}

void HolidayPage::showRows()
{
    const QList<GridColumn> columns = GridFormat::parse(HolidayList::gridFormat());
    const QList<HolidayList::Row> &rows = m_list.rows();
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const HolidayList::Row &row = rows.at(r);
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
    if (!rows.isEmpty() && (current < 0 || current >= rows.size()))
        m_grid->setCurrentCell(current < 0 ? 0 : int(rows.size()) - 1, 1);
}

void HolidayPage::openAddDialog()
{
    if (m_addDialog)
        return;
    m_addDialog = new AddHoliday(&m_list, this);
    m_addDialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_addDialog, &QDialog::accepted, this, [this] {
        showRows();
        m_grid->setCurrentCell(m_grid->rowCount() - 1, 1);
    });
    m_addDialog->open();
}

void HolidayPage::deleteCurrent()
{
    // No period rows: nothing to delete.
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    m_list.remove(row);
    showRows();
}
