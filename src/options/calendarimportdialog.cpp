/*
 * Shows the events of a calendar file as a table, one row per event, and lets the operator untick
 * rows and pick the weekday each working day follows. The constructor builds everything;
 * afterwards the chosen functions read the ticks and boxes back from the widgets, so they give the
 * state at the moment of the call. The row number ties it together: it is the index into the
 * events, the table and the list of weekday boxes alike, so rows must not be sorted, added or
 * removed. Nothing is stored here; accepting just closes the dialog, and the caller collects the
 * choice.
 */
#include "calendarimportdialog.h"

#include "ui/accessiblenames.h"

#include "scheduler/schoolcalendar.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order must match the header labels set in the constructor. Columns comes last and so equals
// the number of columns, 6.
enum Column { Tick, Kind, Name, Days, Weekday, Note, Columns };

// Enabled without the editable or selectable flag: the text looks normal but cannot be changed.
QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

// Where a working day's event names its weekday, as the reader reports it
// (the title, the description, or the program's own property).
[[maybe_unused]] constexpr const char *WeekdayPlaces[] = {
    QT_TRANSLATE_NOOP("CalendarImportDialog", "标题"),
    QT_TRANSLATE_NOOP("CalendarImportDialog", "说明")};

// Weekdays in the order of a school week: 星期一 .. 星期六, 星期天.
constexpr int WeekOrder[] = {2, 3, 4, 5, 6, 7, 1};

// Each entry carries its weekday number as data, because the position differs from it: Monday is
// number 2 at index 0, Sunday number 1 at index 6. A number outside 1 to 7 is not found and leaves
// the box without a selection, which reads back as 0.
QComboBox *weekdayBox(QWidget *parent, int weekday)
{
    auto *box = new QComboBox(parent);
    for (const int day : WeekOrder)
        box->addItem(QCoreApplication::translate("CalendarImportDialog", "按%1")
                         .arg(ExchangedDay::shownWeekdayName(day)),
                     day);
    box->setCurrentIndex(box->findData(weekday));
    return box;
}

// Gives up to three lines, one for each sort of thing left out of the table, and an empty text
// when nothing was left out.
QString passedOverText(const CalendarFile::Contents &contents)
{
    QStringList parts;
    // The unknown list can be shorter than the count of such lines. With 5 listed out of 8 an
    // ellipsis follows the last one, so the operator sees that the list is not complete.
    if (!contents.unknownText().isEmpty())
        parts << contents.unknownText() +
                     QCoreApplication::translate("CalendarImportDialog", "：") +
                     contents.unknown.join(
                         QCoreApplication::translate("CalendarImportDialog", "；")) +
                     (contents.unknownLines > contents.unknown.size() ? QStringLiteral("……")
                                                                      : QString());
    if (!contents.skipped.isEmpty())
        parts << QCoreApplication::translate("CalendarImportDialog", "跳过 %1 个日期不合理的事件：")
                         .arg(contents.skipped.size()) +
                     contents.skipped.join(
                         QCoreApplication::translate("CalendarImportDialog", "；"));
    if (contents.passedOver > 0)
        parts << QCoreApplication::translate("CalendarImportDialog",
                                             "另有%1个带时刻或重复的事件未导入。")
                     .arg(contents.passedOver);
    return parts.join(QLatin1Char('\n'));
}

} // namespace

CalendarImportDialog::CalendarImportDialog(const CalendarFile::Contents &contents,
                                           int defaultWeekday, const QString &defaultReason,
                                           QWidget *parent)
    : QDialog(parent), m_contents(contents), m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("calendarimport"));
    setWindowTitle(tr("导入日历文件"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_table->setObjectName(QStringLiteral("List1"));
    AccessibleNames::name(m_table, tr("将导入的项目"));
    m_table->setColumnCount(Columns);
    m_table->setHorizontalHeaderLabels(
        {tr("导入"), tr("类型"), tr("名称"), tr("日期"), tr("打铃"), tr("说明")});
    m_table->verticalHeader()->setVisible(false);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setRowCount(int(m_contents.events.size()));

    // Each pass must append exactly one entry to m_weekdays, as later lookups use the row number
    // as its index.
    for (int row = 0; row < m_contents.events.size(); ++row) {
        const CalendarFile::Event &event = m_contents.events.at(row);
        const bool workday = event.kind == CalendarFile::Event::Kind::Workday;
        auto *tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // A conflicting event starts unticked, so it is left out unless the operator decides to
        // take it.
        tick->setCheckState(event.conflict.isEmpty() ? Qt::Checked : Qt::Unchecked);
        m_table->setItem(row, Tick, tick);
        m_table->setItem(row, Kind, cell(workday ? tr("调休上班") : tr("节假日")));
        m_table->setItem(row, Name, cell(event.name));
        m_table->setItem(row, Days, cell(daysText(event)));
        QString note;
        if (workday) {
            // A weekday of 0 means the file names none; the default is then preselected and the
            // note gives its reason.
            const bool named = event.weekday > 0;
            QComboBox *box = weekdayBox(m_table, named ? event.weekday : defaultWeekday);
            box->setObjectName(QStringLiteral("Weekday%1").arg(row));
            AccessibleNames::name(box, tr("第 %1 行的打铃计划").arg(row + 1));
            // The table takes ownership of the box; m_weekdays just keeps a pointer for reading it
            // back.
            m_table->setCellWidget(row, Weekday, box);
            m_weekdays << box;
            // The place is translated at run time from the text the reader reports, which is why
            // those texts are listed above for the translation tools. One without a translation is
            // shown as it is.
            note = named ? tr("星期取自%1").arg(tr(event.weekdayFrom.toUtf8().constData()))
                         : tr("星期%1").arg(defaultReason);
        } else {
            m_table->setItem(row, Weekday, cell(tr("不打铃")));
            // A holiday has no box, yet the empty entry keeps the rows below it at their right
            // index.
            m_weekdays << nullptr;
        }
        // A conflict replaces the note about the weekday, since it is what the operator has to
        // settle first.
        if (!event.conflict.isEmpty())
            note = tr("冲突：%1，请选择").arg(event.conflict);
        QTableWidgetItem *noteCell = cell(tr("第 %1 行  ").arg(event.line) + note);
        // The full text is repeated as a tool tip, so it can still be read when the column is too
        // narrow.
        noteCell->setToolTip(noteCell->text());
        m_table->setItem(row, Note, noteCell);
        if (!event.conflict.isEmpty()) {
            for (int column = 0; column < Columns; ++column) {
                // The weekday cell of a working day holds a widget and no item, so item() gives
                // null there and that cell stays uncoloured.
                if (QTableWidgetItem *item = m_table->item(row, column))
                    item->setBackground(QColor(255, 214, 214));
            }
        }
    }
    // Done after the rows are filled, because the widths are taken from the contents.
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);

    auto *caption = new QLabel(tr("将导入下列勾选的项目（红色的行有冲突，请逐行确认）："), this);
    auto *passed = new QLabel(passedOverText(m_contents), this);
    passed->setObjectName(QStringLiteral("PassedOver"));
    passed->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(tr("导 入"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("Command1"));
    QPushButton *cancel = buttons->addButton(tr("取 消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Command2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_table);
    layout->addWidget(passed);
    layout->addWidget(buttons);
    resize(980, 440);
}

// The weekday shown for a single day is that of the date itself, not the one whose bells it will
// follow. A range repeats the year just when it changes: 1 to 7 October 2024 ends in "10月7日", but
// 30 December 2024 to 1 January 2025 ends in "2025年1月1日".
QString CalendarImportDialog::daysText(const CalendarFile::Event &event)
{
    const QString first = event.first.toString(tr("yyyy年M月d日"));
    const QString own = ExchangedDay::shownWeekdayName(SchoolCalendar::weekdayNumber(event.first));
    if (event.first == event.last)
        return first + QLatin1Char(' ') + own;
    const QString last = event.last.toString(
        event.last.year() == event.first.year() ? tr("M月d日") : tr("yyyy年M月d日"));
    return tr("%1 - %2（%3天）").arg(first, last).arg(event.days());
}

// The item is not tested for null, as the constructor gives every row a tick; the row must lie
// within the table.
bool CalendarImportDialog::isTicked(int row) const
{
    return m_table->item(row, Tick)->checkState() == Qt::Checked;
}

// Gives 0 for a holiday row, which has no box.
int CalendarImportDialog::weekdayOn(int row) const
{
    const QComboBox *box = m_weekdays.at(row);
    return box ? box->currentData().toInt() : 0;
}

QList<DatedHoliday> CalendarImportDialog::chosenHolidays() const
{
    QList<DatedHoliday> chosen;
    for (int row = 0; row < m_contents.events.size(); ++row) {
        const CalendarFile::Event &event = m_contents.events.at(row);
        if (event.kind == CalendarFile::Event::Kind::Holiday && isTicked(row))
            chosen << event.holidays();
    }
    return chosen;
}

// The weekday is read from the box and not from the event, so the operator's change overrides what
// the file named.
QList<ExchangedDay> CalendarImportDialog::chosenWorkdays() const
{
    QList<ExchangedDay> chosen;
    for (int row = 0; row < m_contents.events.size(); ++row) {
        const CalendarFile::Event &event = m_contents.events.at(row);
        if (event.kind == CalendarFile::Event::Kind::Workday && isTicked(row))
            chosen << event.workdays(weekdayOn(row));
    }
    return chosen;
}

// Goes by table order, not by the order of clicking: with ticked working days set to 3 and then 6
// further down, the result is 6. Unticked rows and holidays do not count, and 0 means no working
// day was chosen.
int CalendarImportDialog::lastChosenWeekday() const
{
    int weekday = 0;
    for (int row = 0; row < m_contents.events.size(); ++row) {
        if (m_weekdays.at(row) && isTicked(row))
            weekday = weekdayOn(row);
    }
    return weekday;
}
