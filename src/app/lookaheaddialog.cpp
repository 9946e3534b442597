/*
 * Shows what a plan would play on a chosen date, and why. The date editor drives the rest: the two
 * buttons and showDate() set its date, its dateChanged signal runs fill(), and fill() asks
 * DayPreview for the day and rewrites the reason label, the menu action and the table. A right
 * click on the dialog, label or table opens a one-entry menu, whose action emits
 * decidingRowRequested() with the date shown at that moment. The database is kept by reference, so
 * it must outlive the dialog.
 */
#include "lookaheaddialog.h"

#include "ui/accessiblenames.h"

#include "common/timeofday.h"
#include "playback/belltable.h"
#include "scheduler/daypreview.h"
#include "scheduler/todaylist.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

LookAheadDialog::LookAheadDialog(const Database &database, const QString &plan, const QDate &today,
                                 QWidget *parent, const BellTable *bells)
    : QDialog(parent), m_database(database), m_bells(bells), m_plan(plan), m_today(today),
      m_date(new QDateEdit(this)), m_reason(new QLabel(this)), m_list(new QTableWidget(0, 3, this)),
      m_decidingRow(new QAction(tr("转到决定这一天的设置"), this))
{
    m_decidingRow->setObjectName(QStringLiteral("DecidingRow"));
    connect(m_decidingRow, &QAction::triggered, this,
            [this] { Q_EMIT decidingRowRequested(shownDate()); });
    // The position arrives in the coordinates of the widget that was clicked, so each connection
    // maps it through its own target.
    for (QWidget *target : {static_cast<QWidget *>(this), static_cast<QWidget *>(m_reason),
                            static_cast<QWidget *>(m_list)}) {
        target->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(target, &QWidget::customContextMenuRequested, this,
                [this, target](const QPoint &at) { showMenu(target->mapToGlobal(at)); });
    }
    setObjectName(QStringLiteral("lookahead"));
    setWindowTitle(tr("查看其他日期的播出列表"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_date->setObjectName(QStringLiteral("Date1"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy/M/d"));
    m_reason->setObjectName(QStringLiteral("Label1"));
    m_list->setObjectName(QStringLiteral("MSFlexGrid1"));
    AccessibleNames::name(m_date, tr("日期"));
    AccessibleNames::name(m_list, tr("播出列表"));
    m_list->setHorizontalHeaderLabels({tr("开始时间"), tr("播放内容"), tr("停止时间")});
    m_list->verticalHeader()->setVisible(false);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    auto *tomorrow = new QPushButton(tr("明日"), this);
    tomorrow->setObjectName(QStringLiteral("Command1"));
    auto *nextMonday = new QPushButton(tr("下周一"), this);
    nextMonday->setObjectName(QStringLiteral("Command2"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("日期："), this), 0, 0);
    grid->addWidget(m_date, 0, 1);
    grid->addWidget(tomorrow, 0, 2);
    grid->addWidget(nextMonday, 0, 3);
    grid->addWidget(m_reason, 1, 0, 1, 4);
    grid->addWidget(m_list, 2, 0, 1, 4);
    setTabOrder(m_date, tomorrow);
    setTabOrder(tomorrow, nextMonday);
    setTabOrder(nextMonday, m_list);

    connect(m_date, &QDateEdit::dateChanged, this, &LookAheadDialog::fill);
    connect(tomorrow, &QPushButton::clicked, this, [this] { m_date->setDate(m_today.addDays(1)); });
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so the step is 7 days on a Monday and 1
    // on a Sunday, never 0.
    connect(nextMonday, &QPushButton::clicked, this,
            [this] { m_date->setDate(m_today.addDays(8 - m_today.dayOfWeek())); });
    m_date->setDate(m_today.addDays(1));
    // setDate() signals only when the date differs from the one the editor holds; the direct call
    // fills the list in either case.
    fill(m_date->date());
    resize(460, 420);
}

// Calling this with the date already shown re-reads the day, because fill() runs even when
// setDate() emits nothing.
void LookAheadDialog::showDate(const QDate &date)
{
    m_date->setDate(date);
    fill(date);
}

void LookAheadDialog::showZones(bool shown)
{
    m_showsZones = shown;
    // Going back to 3 columns deletes the fourth with its header item, so a new one is made on
    // each switch to 4.
    m_list->setColumnCount(shown ? 4 : 3);
    if (shown)
        m_list->setHorizontalHeaderItem(3, new QTableWidgetItem(tr("区域")));
    fill(m_date->date());
}

QDate LookAheadDialog::shownDate() const
{
    return m_date->date();
}

void LookAheadDialog::showMenu(const QPoint &at)
{
    QMenu menu(this);
    // The dialog owns the action, so it survives this menu, which is destroyed on return.
    menu.addAction(m_decidingRow);
    menu.exec(at);
}

void LookAheadDialog::fill(const QDate &date)
{
    const DayPreview preview = DayPreview::of(m_database, m_plan, date);
    m_reason->setText(preview.summary());
    m_decidingRow->setEnabled(!preview.run.why().isEmpty());
    // Surplus rows are dropped here and setItem() deletes the item it replaces, so no cell of the
    // previous date remains.
    m_list->setRowCount(int(preview.records.size()));
    for (int row = 0; row < preview.records.size(); ++row) {
        const ScheduleRecord &record = preview.records.at(row);
        m_list->setItem(row, 0, new QTableWidgetItem(TimeOfDay::normalise(record.playtime)));
        const int bell = BellTable::number(record.playname);
        // Without a bell table, or when the number is 0, the record's playname is shown as stored.
        const QString shown = m_bells && bell != 0 ? m_bells->name(bell) : record.playname;
        m_list->setItem(row, 1, new QTableWidgetItem(shown));
        m_list->setItem(row, 2, new QTableWidgetItem(record.endtime.value_or(QString())));
        if (m_showsZones)
            m_list->setItem(row, 3, new QTableWidgetItem(TodayList::zonesText(record.zones)));
    }
}
