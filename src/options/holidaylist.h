#pragma once

#include "common/bellcontext.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

// The holiday page without a screen: the rows its grid shows, adding a period
// (the add dialog's checks and its day lists) and deleting one. Every change
// is stored at once; today's schedule is rebuilt only by the settings
// window's OK.
class HolidayList final
{
    Q_DECLARE_TR_FUNCTIONS(HolidayList)

public:
    // The grid's header definition.
    static QString gridFormat();
    static constexpr int NameLength = 8; // characters

    // One data row of the grid.
    struct Row
    {
        QString number; // column 0: running number
        QString honame;
        QString startdate;
        QString enddate;

        bool operator==(const Row &) const = default;
    };

    explicit HolidayList(const BellContext &context);

    // viewholiday: every period, ordered by first day (month, then day).
    void refill();
    const QList<Row> &rows() const { return m_rows; }

    // The add dialog's OK. False after a message (nothing stored, the dialog
    // stays open); true when the period is stored and appended as the last row.
    bool add(const QString &name, int startMonth, int startDay, int endMonth, int endDay);

    // "删  除" on data row index (0 for the first period): asks, deletes the
    // period found by its days, refills. An index outside the rows does nothing.
    void remove(int index);

    // The add dialog's day list beside a month: "1" .. the month's days (no 29 February).
    static int daysInMonth(int month);
    static QStringList dayTexts(int month);
    static QStringList monthTexts();
    // The day index to select after the month changed: the same one where the
    // new month has it, else the month's last day.
    static int dayIndexAfterMonthChange(int dayIndex, int month);

private:
    BellContext m_context;
    QList<Row> m_rows;
};
