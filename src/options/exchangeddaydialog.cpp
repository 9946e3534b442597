/*
 * Asks for a date and the weekday whose plan it follows, and gives both to the editor on OK. The
 * weekday is carried as item data beside the shown text, and the dialog closes only when the
 * editor reports success.
 */
#include "exchangeddaydialog.h"

#include "ui/accessiblenames.h"

#include "calendareditor.h"
#include "data/exchangedday.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

ExchangedDayDialog::ExchangedDayDialog(CalendarEditor &editor, const QDate &date, QWidget *parent)
    : QDialog(parent), m_editor(editor), m_date(new QDateEdit(date, this)),
      m_weekday(new QComboBox(this))
{
    setObjectName(QStringLiteral("addexchangedday"));
    setWindowTitle(tr("增加调休日"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_date->setObjectName(QStringLiteral("Date1"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(tr("yyyy年M月d日"));
    // The first item added becomes the current one, so the list opens on Monday whatever weekday
    // the preset date falls on.
    m_weekday->setObjectName(QStringLiteral("Combo1"));
    AccessibleNames::name(m_date, tr("调休日期"));
    AccessibleNames::name(m_weekday, tr("打铃计划"));
    // Monday first, as the weekday switch lists them; each item carries its number.
    for (int weekday : {2, 3, 4, 5, 6, 7, 1})
        m_weekday->addItem(tr("按%1").arg(ExchangedDay::shownWeekdayName(weekday)), weekday);

    auto *ok = new QPushButton(tr("确 定"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    auto *cancel = new QPushButton(tr("取 消"), this);
    cancel->setObjectName(QStringLiteral("Command2"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("调休日期："), this), 0, 0);
    grid->addWidget(m_date, 0, 1);
    grid->addWidget(new QLabel(tr("打铃计划："), this), 1, 0);
    grid->addWidget(m_weekday, 1, 1);
    grid->addWidget(ok, 2, 0);
    grid->addWidget(cancel, 2, 1);

    connect(ok, &QPushButton::clicked, this, &ExchangedDayDialog::store);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ExchangedDayDialog::store()
{
    // The number comes from the item's data because position and number differ: Monday is at
    // position 0 but carries 2, and Sunday is at position 6 with 1. A false result leaves the
    // dialog open with its entries.
    if (m_editor.addExchangedDay(m_date->date(), m_weekday->currentData().toInt()))
        accept();
}
