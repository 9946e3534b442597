#pragma once

#include "data/calendarfile.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QTableWidget;

// The preview of "导入...": one row for each event the file holds, with a
// check box (ticked unless the row is a conflict the operator must decide),
// and on a working day's row the weekday whose records it follows, preset
// to the default and saying where the default came from. Below: what was
// passed over (lines not understood, events that make no sense, events with
// a time of day). Nothing is stored here; OK hands the ticked rows back.
class CalendarImportDialog final : public QDialog
{
    Q_OBJECT
public:
    // defaultWeekday: a working day's weekday where the event names none,
    // with the reason shown ("上次的选择", "未注明").
    CalendarImportDialog(const CalendarFile::Contents &contents, int defaultWeekday,
                         const QString &defaultReason, QWidget *parent = nullptr);

    QList<DatedHoliday> chosenHolidays() const;
    QList<ExchangedDay> chosenWorkdays() const;
    // The weekday chosen on the last working-day row that is ticked; 0: none.
    int lastChosenWeekday() const;

    static QString daysText(const CalendarFile::Event &event);

private:
    bool isTicked(int row) const;
    int weekdayOn(int row) const;

    CalendarFile::Contents m_contents;
    QTableWidget *m_table;
    QList<QComboBox *> m_weekdays; // per row; null on a holiday's row
};
