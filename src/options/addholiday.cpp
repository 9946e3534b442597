/*
 * Builds a fixed-size form with a name box and two pairs of month and day lists, and passes its
 * contents to a HolidayList. Each month list refills its own day list through followMonth, so the
 * days on offer fit the chosen month. The OK button runs store, which closes the dialog when the
 * list accepts the entry; otherwise the entered values stay in place for another try.
 */
#include "addholiday.h"

#include "holidaylist.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

AddHoliday::AddHoliday(HolidayList *list, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_list(list), m_name(new QLineEdit(this)), m_startMonth(addList("Combo1")),
      m_startDay(addList("Combo2")), m_endMonth(addList("Combo3")), m_endDay(addList("Combo4"))
{
    setObjectName(QStringLiteral("addholiday"));
    setWindowTitle(tr("增加节假日"));
    m_name->setObjectName(QStringLiteral("text1"));
    m_name->setMaxLength(HolidayList::NameLength);

    // The day lists are filled for month 1 because a freshly filled month list stands on its first
    // entry. The signals are connected after this, so the first fill does not run followMonth.
    for (QComboBox *month : {m_startMonth, m_endMonth})
        month->addItems(HolidayList::monthTexts());
    for (QComboBox *day : {m_startDay, m_endDay})
        day->addItems(HolidayList::dayTexts(1));
    connect(m_startMonth, &QComboBox::currentIndexChanged, this,
            [this] { followMonth(m_startMonth, m_startDay); });
    connect(m_endMonth, &QComboBox::currentIndexChanged, this,
            [this] { followMonth(m_endMonth, m_endDay); });

    const auto label = [this](const char *name, const QString &caption) {
        auto *text = new QLabel(caption, this);
        text->setObjectName(QLatin1String(name));
        return text;
    };
    auto *grid = new QGridLayout;
    grid->addWidget(label("Label1", tr("节假日名称：")), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 4);
    grid->addWidget(label("Label2", tr("开始日期：")), 1, 0);
    grid->addWidget(m_startMonth, 1, 1);
    grid->addWidget(label("Label4", tr("月")), 1, 2);
    grid->addWidget(m_startDay, 1, 3);
    grid->addWidget(label("Label5", tr("日")), 1, 4);
    grid->addWidget(label("Label3", tr("结束日期：")), 2, 0);
    grid->addWidget(m_endMonth, 2, 1);
    grid->addWidget(label("Label6", tr("月")), 2, 2);
    grid->addWidget(m_endDay, 2, 3);
    grid->addWidget(label("Label7", tr("日")), 2, 4);

    m_name->setAccessibleName(tr("节假日名称"));
    m_startMonth->setAccessibleName(tr("开始日期：月"));
    m_startDay->setAccessibleName(tr("开始日期：日"));
    m_endMonth->setAccessibleName(tr("结束日期：月"));
    m_endDay->setAccessibleName(tr("结束日期：日"));

    auto *ok = new QPushButton(tr("确 定"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(tr("取 消"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    // With auto-default off, Enter still goes to the OK button even while this button has the
    // focus.
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &AddHoliday::store);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The window follows the layout's size hint and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QComboBox *AddHoliday::addList(const char *name)
{
    auto *list = new QComboBox(this);
    list->setObjectName(QLatin1String(name));
    list->setEditable(false); // pick only
    list->setMinimumContentsLength(2);
    return list;
}

// The old index is read before clear(), which would reset it to -1. HolidayList then decides which
// index fits the new month. List positions count from 0 and months from 1, so picking the second
// month (index 1) asks for the days of month 2.
void AddHoliday::followMonth(QComboBox *month, QComboBox *day)
{
    const int index = day->currentIndex();
    const int monthNumber = month->currentIndex() + 1;
    day->clear();
    day->addItems(HolidayList::dayTexts(monthNumber));
    day->setCurrentIndex(HolidayList::dayIndexAfterMonthChange(index, monthNumber));
}

// The visible texts of the lists are turned into numbers, so the entries from HolidayList must
// stay plain digits. Whether the period is acceptable is left to add().
void AddHoliday::store()
{
    if (m_list->add(m_name->text(), m_startMonth->currentText().toInt(),
                    m_startDay->currentText().toInt(), m_endMonth->currentText().toInt(),
                    m_endDay->currentText().toInt()))
        accept();
}
