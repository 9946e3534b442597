/*
 * Takes a holiday's name, year, first day and last day and hands them to the editor. Changes to
 * the year, to either month or to the first day run through refillDays(), which fits the day lists
 * to their months and moves an end that lies before the start into the next year. List positions
 * count from 0, so a month or day number is its position plus one.
 */
#include "datedholidaydialog.h"

#include "ui/accessiblenames.h"

#include "calendareditor.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The months must stay complete and in order, since the dialog reads position plus one as the
// month.
QComboBox *monthList(QWidget *parent, const QString &name)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    for (int month = 1; month <= 12; ++month)
        list->addItem(QString::number(month));
    return list;
}

} // namespace

DatedHolidayDialog::DatedHolidayDialog(CalendarEditor &editor, int year, QWidget *parent)
    : QDialog(parent), m_editor(editor), m_name(new QLineEdit(this)), m_year(new QSpinBox(this)),
      m_firstMonth(monthList(this, QStringLiteral("Combo1"))), m_firstDay(new QComboBox(this)),
      m_lastMonth(monthList(this, QStringLiteral("Combo3"))), m_lastDay(new QComboBox(this))
{
    setObjectName(QStringLiteral("adddatedholiday"));
    setWindowTitle(tr("增加节假日"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_name->setObjectName(QStringLiteral("text1"));
    m_name->setMaxLength(CalendarEditor::MaxNameLength);
    m_year->setObjectName(QStringLiteral("Year1"));
    // The range has to come before the value: a spin box starts with 0 to 99 and would cut 2025
    // down to 99. A year outside 2000 to 2099 is moved to the nearer end.
    m_year->setRange(2000, 2099);
    m_year->setValue(year);
    m_year->setSuffix(tr("年"));
    m_firstDay->setObjectName(QStringLiteral("Combo2"));
    m_lastDay->setObjectName(QStringLiteral("Combo4"));
    // Gives both day lists their first items before any signal is connected. The dialog therefore
    // opens on 1 January for both ends.
    refillDays();
    AccessibleNames::name(m_name, tr("节假日名称"));
    AccessibleNames::name(m_year, tr("年份"));
    AccessibleNames::name(m_firstMonth, tr("开始月份"));
    AccessibleNames::name(m_firstDay, tr("开始日"));
    AccessibleNames::name(m_lastMonth, tr("结束月份"));
    AccessibleNames::name(m_lastDay, tr("结束日"));

    auto *ok = new QPushButton(tr("确 定"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    auto *cancel = new QPushButton(tr("取 消"), this);
    cancel->setObjectName(QStringLiteral("Command2"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("节假日名称："), this), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 4);
    grid->addWidget(new QLabel(tr("年份："), this), 1, 0);
    grid->addWidget(m_year, 1, 1, 1, 2);
    grid->addWidget(new QLabel(tr("开始日期："), this), 2, 0);
    grid->addWidget(m_firstMonth, 2, 1);
    grid->addWidget(new QLabel(tr("月"), this), 2, 2);
    grid->addWidget(m_firstDay, 2, 3);
    grid->addWidget(new QLabel(tr("日"), this), 2, 4);
    grid->addWidget(new QLabel(tr("结束日期："), this), 3, 0);
    grid->addWidget(m_lastMonth, 3, 1);
    grid->addWidget(new QLabel(tr("月"), this), 3, 2);
    grid->addWidget(m_lastDay, 3, 3);
    grid->addWidget(new QLabel(tr("日"), this), 3, 4);
    grid->addWidget(ok, 4, 1, 1, 2);
    grid->addWidget(cancel, 4, 3, 1, 2);

    connect(m_year, &QSpinBox::valueChanged, this, &DatedHolidayDialog::refillDays);
    connect(m_firstMonth, &QComboBox::currentIndexChanged, this, &DatedHolidayDialog::refillDays);
    connect(m_lastMonth, &QComboBox::currentIndexChanged, this, &DatedHolidayDialog::refillDays);
    connect(m_firstDay, &QComboBox::currentIndexChanged, this, &DatedHolidayDialog::refillDays);
    connect(ok, &QPushButton::clicked, this, &DatedHolidayDialog::store);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The day keeps its place when the month has it, else becomes the month's last.
void DatedHolidayDialog::fillDays(QComboBox *month, QComboBox *day, int yearOffset)
{
    // The first of a month always exists, so the date is valid and its length follows the leap
    // years: with 2027 shown and an offset of 1, February is that of 2028 and has 29 days.
    const int days =
        QDate(m_year->value() + yearOffset, month->currentIndex() + 1, 1).daysInMonth();
    if (day->count() == days)
        return;
    // Clearing and filling the first day's list would otherwise signal index changes, and
    // refillDays() would run again on a half-filled list.
    const QSignalBlocker blocker(day);
    const int index = qMax(0, day->currentIndex());
    day->clear();
    for (int d = 1; d <= days; ++d)
        day->addItem(QString::number(d));
    // From 31 January to February 2025 the index 30 is cut to 27, which is the 28th. An empty list
    // has index -1, raised to 0 above, and so starts on the 1st.
    day->setCurrentIndex(qMin(index, days - 1));
}

void DatedHolidayDialog::refillDays()
{
    // The first day's list goes first: shortening it can move the first day, which the comparison
    // below reads.
    fillDays(m_firstMonth, m_firstDay, 0);
    // December 2027 to February counts as ending in 2028. In the same month the days decide; the
    // test for 0 or more matters on the first call, when the last day's list is still empty and
    // its index -1 would pass for an earlier day.
    const bool nextYear =
        m_lastMonth->currentIndex() < m_firstMonth->currentIndex() ||
        (m_lastMonth->currentIndex() == m_firstMonth->currentIndex() &&
         m_lastDay->currentIndex() >= 0 && m_lastDay->currentIndex() < m_firstDay->currentIndex());
    fillDays(m_lastMonth, m_lastDay, nextYear ? 1 : 0);
}

void DatedHolidayDialog::store()
{
    // Only the start's year is passed on, and the name goes as typed. If the editor returns false,
    // the dialog stays open with the entries kept.
    if (m_editor.addDatedHoliday(m_name->text(), m_year->value(), m_firstMonth->currentIndex() + 1,
                                 m_firstDay->currentIndex() + 1, m_lastMonth->currentIndex() + 1,
                                 m_lastDay->currentIndex() + 1))
        accept();
}
