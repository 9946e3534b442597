#include "belltable.h"

#include "playtarget.h"
#include "settings/inifile.h"

#include <cmath>

BellTable::BellTable(QObject *parent) : QObject(parent) {}

void BellTable::loadbells(IniFile &settings)
{
    for (int n = 1; n <= Count; ++n)
        m_bells[n - 1].allowInPlan =
            allowedByValue(settings.readini(QStringLiteral("bell"), key(n)));
    for (int n = 1; n <= Count; ++n)
        m_bells[n - 1].name =
            settings.readini(QStringLiteral("bellname"), QStringLiteral("bellname%1").arg(n));
    for (int n = 1; n <= Count; ++n)
        m_bells[n - 1].path =
            PlayTarget::fullpath(settings.readini(QStringLiteral("music"), key(n)));
    Q_EMIT changed(0);
}

QString BellTable::key(int number)
{
    return QStringLiteral("bell%1").arg(number);
}

int BellTable::number(const QString &text)
{
    for (int n = 1; n <= Count; ++n) {
        if (text == key(n))
            return n;
    }
    return 0;
}

void BellTable::setAllowInPlan(int number, bool allowed)
{
    Bell &changedBell = m_bells[number - 1];
    if (changedBell.allowInPlan == allowed)
        return;
    changedBell.allowInPlan = allowed;
    Q_EMIT changed(number);
}

// Only the system itself writes these values, always "1" or "0". A value that
// was never written (empty) keeps the box's initial tick, so a bell is not
// silently kept out of every plan; any other value is converted to a number
// and allows the bell only when it is 1.
bool BellTable::allowedByValue(const QString &value)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return true;
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    return ok && std::nearbyint(number) == 1.0;
}
