#pragma once

#include "data/calendarfile.h"

#include <QDialog>

class QListWidget;

// The preview of "导入...": every holiday period and exchanged day the file
// holds, each with a check box (all ticked), and how many events were passed
// over. Nothing is stored here; OK hands the ticked entries back.
class CalendarImportDialog final : public QDialog
{
    Q_OBJECT
public:
    CalendarImportDialog(const CalendarFile::Contents &contents, QWidget *parent = nullptr);

    QList<DatedHoliday> chosenHolidays() const;
    QList<ExchangedDay> chosenWorkdays() const;

    static QString holidayText(const DatedHoliday &holiday);
    static QString workdayText(const ExchangedDay &day);

private:
    CalendarFile::Contents m_contents;
    QListWidget *m_list;
};
