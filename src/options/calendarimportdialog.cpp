#include "calendarimportdialog.h"

#include "scheduler/schoolcalendar.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CalendarImportDialog::CalendarImportDialog(const CalendarFile::Contents &contents, QWidget *parent)
    : QDialog(parent), m_contents(contents), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("calendarimport"));
    setWindowTitle(QStringLiteral("导入日历文件"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_list->setObjectName(QStringLiteral("List1"));

    auto *caption = new QLabel(QStringLiteral("将导入下列勾选的项目："), this);
    const auto add = [this](const QString &text) {
        auto *item = new QListWidgetItem(text, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    };
    for (const DatedHoliday &holiday : std::as_const(m_contents.holidays))
        add(holidayText(holiday));
    for (const ExchangedDay &day : std::as_const(m_contents.workdays))
        add(workdayText(day));

    auto *passed = new QLabel(
        m_contents.passedOver > 0
            ? QStringLiteral("另有%1个带时刻或重复的事件未导入。").arg(m_contents.passedOver)
            : QString(),
        this);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("导 入"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("Command1"));
    QPushButton *cancel = buttons->addButton(QStringLiteral("取 消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Command2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_list);
    layout->addWidget(passed);
    layout->addWidget(buttons);
    resize(420, 360);
}

QString CalendarImportDialog::holidayText(const DatedHoliday &holiday)
{
    return QStringLiteral("节假日  %1  %2").arg(holiday.honame, holiday.daysText());
}

QString CalendarImportDialog::workdayText(const ExchangedDay &day)
{
    const QString own = ExchangedDay::weekdayName(SchoolCalendar::weekdayNumber(day.date));
    return QStringLiteral("调休日  %1 %2  按%3")
        .arg(day.date.toString(QStringLiteral("yyyy年M月d日")), own,
             ExchangedDay::weekdayName(day.weekday));
}

QList<DatedHoliday> CalendarImportDialog::chosenHolidays() const
{
    QList<DatedHoliday> chosen;
    for (int i = 0; i < m_contents.holidays.size(); ++i) {
        if (m_list->item(i)->checkState() == Qt::Checked)
            chosen << m_contents.holidays.at(i);
    }
    return chosen;
}

QList<ExchangedDay> CalendarImportDialog::chosenWorkdays() const
{
    const int offset = int(m_contents.holidays.size());
    QList<ExchangedDay> chosen;
    for (int i = 0; i < m_contents.workdays.size(); ++i) {
        if (m_list->item(offset + i)->checkState() == Qt::Checked)
            chosen << m_contents.workdays.at(i);
    }
    return chosen;
}
