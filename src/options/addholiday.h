#pragma once

#include <QDialog>

class HolidayList;
class QComboBox;
class QLineEdit;

// "增加节假日": a name and a first and last day picked as month and day. OK
// stores the period through the holiday list and closes; after a message it
// stays open with its entries.
class AddHoliday final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddHoliday)
public:
    explicit AddHoliday(HolidayList *list, QWidget *parent = nullptr);

    QLineEdit *nameBox() const { return m_name; }
    QComboBox *startMonth() const { return m_startMonth; }
    QComboBox *startDay() const { return m_startDay; }
    QComboBox *endMonth() const { return m_endMonth; }
    QComboBox *endDay() const { return m_endDay; }

    // Command1 "确 定".
    void store();

private:
    QComboBox *addList(const char *name);
    void followMonth(QComboBox *month, QComboBox *day);

    HolidayList *m_list;
    QLineEdit *m_name;       // text1
    QComboBox *m_startMonth; // Combo1
    QComboBox *m_startDay;   // Combo2
    QComboBox *m_endMonth;   // Combo3
    QComboBox *m_endDay;     // Combo4
};
