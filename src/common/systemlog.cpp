#include "systemlog.h"

#include "clock.h"

SystemLog::SystemLog(Clock *clock, QObject *parent) : QObject(parent), m_clock(clock) {}

void SystemLog::addLine(const QString &message)
{
    addUntimedLine(m_clock->currentTime().toString(QStringLiteral("H:mm:ss")) + message);
}

void SystemLog::addUntimedLine(const QString &message)
{
    m_text += message + QStringLiteral("\r\n");
    Q_EMIT changed();
}

void SystemLog::clear()
{
    m_text.clear();
    Q_EMIT changed();
}
