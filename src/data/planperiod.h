#pragma once

#include <QDate>
#include <QString>

// A period that names the plan ringing in it (a row of table `planperiod`):
// 夏季作息 from 5月1日 to 9月30日 every year, 考试周 from 2027年1月11日 to
// 1月15日. The days are month-day texts as in `holiday`. year 0: the period
// recurs every year, and a last day earlier in the year than the first runs
// into the next year (冬季作息 10月1日 - 4月30日). Otherwise year is the year
// of the first day, as for a holiday period of one year.
struct PlanPeriod
{
    QString plan;
    int year = 0;
    QString startdate;
    QString enddate;

    bool recurs() const { return year == 0; }
    bool covers(const QDate &day) const;
    // Both days name real days (2月29日 only in a dated period of a leap
    // year), and a dated period lasts at most a year.
    bool isValid() const;
    // Days from the first to the last, both included (a recurring period
    // counted in a common year): the shorter of two periods is the more
    // particular one.
    int length() const;
    // "每年5月1日 - 9月30日", "2027年1月11日 - 1月15日".
    QString daysText() const;
    // daysText() in the chosen language, for the windows (the log keeps daysText()).
    QString shownDaysText() const;
};

bool operator==(const PlanPeriod &a, const PlanPeriod &b);
