#pragma once

#include "common/bellcontext.h"

#include <QObject>
#include <QString>

class WakeAlarm;

// At the end of the school day: the wake alarm set for the next day that
// rings (WakePlanner), "提前开机 N 分钟" before its first bell, or cleared when
// "不自动开机" is ticked. The log says "下次自动开机：2026年12月17日 7:35" or why not.
class NextDayWake final : public QObject
{
    Q_OBJECT
public:
    // bell.ini keys of section cs.
    static QString leadKey() { return QStringLiteral("wakelead"); }
    static QString offKey() { return QStringLiteral("nowake"); }

    NextDayWake(const BellContext &context, WakeAlarm *alarm, QObject *parent = nullptr);

    void arm();
    // The lead in minutes as stored (0 .. 720), the default when it is not a number.
    int leadMinutes() const;
    bool isOff() const;

Q_SIGNALS:
    // The helper has answered (or nothing was to be set): done says whether an
    // alarm is armed now, text is the log line written.
    void settled(bool done, const QString &text);

private:
    void say(bool done, const QString &text);

    BellContext m_context;
    WakeAlarm *m_alarm;
};
