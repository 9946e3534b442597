#pragma once

#include <QDate>
#include <QDialog>

class CalendarEditor;
class QComboBox;
class QDateEdit;

// "增加调休日": a date and the weekday whose records it follows. OK stores
// through the editor and stays open after a message.
class ExchangedDayDialog final : public QDialog
{
    Q_OBJECT
public:
    ExchangedDayDialog(CalendarEditor &editor, const QDate &date, QWidget *parent = nullptr);

private:
    void store();

    CalendarEditor &m_editor;
    QDateEdit *m_date;
    QComboBox *m_weekday;
};
