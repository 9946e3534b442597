#pragma once

#include <QDialog>
#include <QStringList>

class CalendarEditor;
class QCheckBox;
class QComboBox;
class QSpinBox;

// "增加作息时段": the plan that rings, "每年" or a year, and the first and
// last day as month and day lists. A last day earlier in the year than the
// first lies in the next year (冬季作息 10月1日 - 4月30日). OK stores through
// the editor and stays open after a message.
class PlanPeriodDialog final : public QDialog
{
    Q_OBJECT
public:
    PlanPeriodDialog(CalendarEditor &editor, const QStringList &plans, int year,
                     QWidget *parent = nullptr);

private:
    void refillDays();
    void store();

    CalendarEditor &m_editor;
    QComboBox *m_plan;
    QCheckBox *m_everyYear;
    QSpinBox *m_year;
    QComboBox *m_firstMonth;
    QComboBox *m_firstDay;
    QComboBox *m_lastMonth;
    QComboBox *m_lastDay;
};
