#include "lookaheaddialog.h"

#include "ui/accessiblenames.h"

#include "common/timeofday.h"
#include "playback/belltable.h"
#include "scheduler/daypreview.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

LookAheadDialog::LookAheadDialog(const Database &database, const QString &plan, const QDate &today,
                                 QWidget *parent, const BellTable *bells)
    : QDialog(parent), m_database(database), m_bells(bells), m_plan(plan), m_today(today),
      m_date(new QDateEdit(this)), m_reason(new QLabel(this)), m_list(new QTableWidget(0, 3, this))
{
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
    connect(nextMonday, &QPushButton::clicked, this,
            [this] { m_date->setDate(m_today.addDays(8 - m_today.dayOfWeek())); });
    m_date->setDate(m_today.addDays(1));
    fill(m_date->date());
    resize(460, 420);
}

void LookAheadDialog::showDate(const QDate &date)
{
    m_date->setDate(date);
    fill(date);
}

void LookAheadDialog::fill(const QDate &date)
{
    const DayPreview preview = DayPreview::of(m_database, m_plan, date);
    m_reason->setText(preview.summary());
    m_list->setRowCount(int(preview.records.size()));
    for (int row = 0; row < preview.records.size(); ++row) {
        const ScheduleRecord &record = preview.records.at(row);
        m_list->setItem(row, 0, new QTableWidgetItem(TimeOfDay::normalise(record.playtime)));
        const int bell = BellTable::number(record.playname);
        const QString shown = m_bells && bell != 0 ? m_bells->name(bell) : record.playname;
        m_list->setItem(row, 1, new QTableWidgetItem(shown));
        m_list->setItem(row, 2, new QTableWidgetItem(record.endtime.value_or(QString())));
    }
}
