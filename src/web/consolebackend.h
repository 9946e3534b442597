#pragma once

#include "scheduler/emergencypattern.h"

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// What the console shows and does, over the bell system's own parts. The
// console checks who asks; the backend only does it and logs it with the
// source it is given ("网页：管理", "接口：<key name>").
class ConsoleBackend
{
public:
    struct Result
    {
        int status = 200; // as HTTP says it: 200 done, 404 no such thing (bell, zone), 409 not now
        QString message;  // said to the caller
    };

    virtual ~ConsoleBackend() = default;

    // Today's list, its caption and reason, the next bell, pause and signal.
    virtual QJsonObject today() const = 0;
    virtual QString dayLog() const = 0;
    virtual QJsonObject lookAhead(const QDate &date) const = 0;

    // zones: the names of the zones to sound in; none: every zone.
    virtual Result ringBell(int number, const QStringList &zones, const QString &source) = 0;
    virtual Result pause(const QString &source) = 0;
    virtual Result resume(const QString &source) = 0;
    virtual Result startSignal(SignalKind kind, bool drill, const QStringList &zones,
                               const QString &source) = 0;
    virtual Result stopSignal(const QString &source) = 0;
};
