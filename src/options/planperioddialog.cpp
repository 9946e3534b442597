/*
 * Lets the user enter a span of days for a ringing plan, either recurring or starting in a chosen
 * year. The day lists follow the chosen months and year, so a day the month lacks is not offered.
 * Changes to the month, year or first day lead to one refill routine, and OK passes the numbers to
 * the calendar editor, whose answer decides whether the dialog closes.
 */
#include "planperioddialog.h"

#include "calendareditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Item index n - 1 holds the number n, so the rest of the dialog gets a month or day as
// currentIndex() + 1.
QComboBox *numberList(QWidget *parent, const QString &name, int count)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    for (int n = 1; n <= count; ++n)
        list->addItem(QString::number(n));
    return list;
}

// The day keeps its place when the month has it, else becomes the month's last.
void fillDays(QComboBox *day, int days)
{
    // The lists run from 1 without gaps, so an equal count means an equal list and the choice can
    // stay untouched.
    if (day->count() == days)
        return;
    // Clearing and refilling would emit currentIndexChanged, and for the first day's list that
    // signal calls refillDays again in the middle of the work.
    const QSignalBlocker blocker(day);
    const int index = qMax(0, day->currentIndex());
    day->clear();
    for (int d = 1; d <= days; ++d)
        day->addItem(QString::number(d));
    // Day 31 has index 30; in a month of 30 days qMin(30, 29) gives 29, which is day 30. An empty
    // choice (-1) was raised to 0 above and becomes day 1.
    day->setCurrentIndex(qMin(index, days - 1));
}

} // namespace

PlanPeriodDialog::PlanPeriodDialog(CalendarEditor &editor, const QStringList &plans, int year,
                                   QWidget *parent)
    : QDialog(parent), m_editor(editor), m_plan(new QComboBox(this)),
      m_everyYear(new QCheckBox(tr("每年"), this)), m_year(new QSpinBox(this)),
      m_firstMonth(numberList(this, QStringLiteral("Combo1"), 12)),
      m_firstDay(numberList(this, QStringLiteral("Combo2"), 31)),
      m_lastMonth(numberList(this, QStringLiteral("Combo3"), 12)),
      m_lastDay(numberList(this, QStringLiteral("Combo4"), 31))
{
    setObjectName(QStringLiteral("addplanperiod"));
    setWindowTitle(tr("增加作息时段"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_plan->setObjectName(QStringLiteral("PlanList"));
    m_plan->addItems(plans);
    m_everyYear->setObjectName(QStringLiteral("EveryYear"));
    m_everyYear->setChecked(true);
    m_year->setObjectName(QStringLiteral("Year1"));
    m_year->setRange(2000, 2099);
    m_year->setValue(year);
    // Matches the ticked box above; the toggled handler, connected further down, keeps the two
    // opposed from then on.
    m_year->setEnabled(false);
    refillDays();

    auto *ok = new QPushButton(tr("确 定"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    auto *cancel = new QPushButton(tr("取 消"), this);
    cancel->setObjectName(QStringLiteral("Command2"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("打铃计划："), this), 0, 0);
    grid->addWidget(m_plan, 0, 1, 1, 4);
    grid->addWidget(m_everyYear, 1, 0);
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

    connect(m_everyYear, &QCheckBox::toggled, this, [this](bool every) {
        m_year->setEnabled(!every);
        refillDays();
    });
    connect(m_year, &QSpinBox::valueChanged, this, &PlanPeriodDialog::refillDays);
    connect(m_firstMonth, &QComboBox::currentIndexChanged, this, &PlanPeriodDialog::refillDays);
    connect(m_lastMonth, &QComboBox::currentIndexChanged, this, &PlanPeriodDialog::refillDays);
    connect(m_firstDay, &QComboBox::currentIndexChanged, this, &PlanPeriodDialog::refillDays);
    connect(ok, &QPushButton::clicked, this, &PlanPeriodDialog::store);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Every year: the days of a common year. One year: the days of that year, and
// of the next one for a last day that lies there.
void PlanPeriodDialog::refillDays()
{
    // 2001 stands for a common year: its February has 28 days, so 29 February cannot be picked for
    // a period that recurs.
    const int year = m_everyYear->isChecked() ? 2001 : m_year->value();
    // The first day's list goes first, because the comparison below reads its index, which this
    // call may lower.
    fillDays(m_firstDay, QDate(year, m_firstMonth->currentIndex() + 1, 1).daysInMonth());
    // An end before the start means the following year. From October 2023 to February the month
    // indexes are 9 and 1, so lastYear is 2024 and February offers 29 days. In the same month the
    // days decide.
    const bool nextYear =
        m_lastMonth->currentIndex() < m_firstMonth->currentIndex() ||
        (m_lastMonth->currentIndex() == m_firstMonth->currentIndex() &&
         m_lastDay->currentIndex() >= 0 && m_lastDay->currentIndex() < m_firstDay->currentIndex());
    const int lastYear = m_everyYear->isChecked() ? 2001 : year + (nextYear ? 1 : 0);
    fillDays(m_lastDay, QDate(lastYear, m_lastMonth->currentIndex() + 1, 1).daysInMonth());
}

void PlanPeriodDialog::store()
{
    // Year 0 means a period that recurs. Otherwise the year is that of the first day; the year of
    // the last day is not passed on. A false result leaves the dialog open with its entries.
    if (m_editor.addPlanPeriod(m_plan->currentText(),
                               m_everyYear->isChecked() ? 0 : m_year->value(),
                               m_firstMonth->currentIndex() + 1, m_firstDay->currentIndex() + 1,
                               m_lastMonth->currentIndex() + 1, m_lastDay->currentIndex() + 1))
        accept();
}
