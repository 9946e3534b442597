#pragma once

#include <QDialog>

class CalendarEditor;
class QComboBox;
class QLineEdit;
class QSpinBox;

// "增加节假日" for a period of one year: the name, a year box, and the first
// and last day as month and day lists. A day list holds the days of its month
// in the year shown (2月29日 in a leap year); a last day earlier in the year
// than the first lies in the next year. OK stores through the editor and
// stays open after a message.
class DatedHolidayDialog final : public QDialog
{
    Q_OBJECT
public:
    DatedHolidayDialog(CalendarEditor &editor, int year, QWidget *parent = nullptr);

private:
    void fillDays(QComboBox *month, QComboBox *day, int yearOffset);
    void refillDays();
    void store();

    CalendarEditor &m_editor;
    QLineEdit *m_name;
    QSpinBox *m_year;
    QComboBox *m_firstMonth;
    QComboBox *m_firstDay;
    QComboBox *m_lastMonth;
    QComboBox *m_lastDay;
};
