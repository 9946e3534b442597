#pragma once

#include "common/bellcontext.h"
#include "web/consolebackend.h"

#include <QObject>

class BellScheduler;
class BellTable;
class EmergencySignal;

// The console's backend over the running bell system: today's list and
// status from the scheduler, the bells from the bell table, the signals from
// the emergency signal. Each action goes the way the window's own button
// goes and is logged with its source.
class SchedulerConsole final : public QObject, public ConsoleBackend
{
    Q_OBJECT
public:
    SchedulerConsole(const BellContext &context, BellScheduler *scheduler, const BellTable *bells,
                     EmergencySignal *emergency, QObject *parent = nullptr);

    QJsonObject today() const override;
    QString dayLog() const override;
    QJsonObject lookAhead(const QDate &date) const override;
    Result ringBell(int number, const QStringList &zones, const QString &source) override;
    Result pause(const QString &source) override;
    Result resume(const QString &source) override;
    Result startSignal(SignalKind kind, bool drill, const QStringList &zones,
                       const QString &source) override;
    Result stopSignal(const QString &source) override;

Q_SIGNALS:
    // Something today() shows changed.
    void changed();

private:
    QJsonArray todayRows() const;
    // 404 naming the first zone the school does not have; 200 when all are there.
    Result checkZones(const QStringList &zones) const;
    static QString zoneText(const QStringList &zones);
    void log(const QString &message);

    BellContext m_context;
    BellScheduler *m_scheduler;
    const BellTable *m_bells;
    EmergencySignal *m_emergency;
};
