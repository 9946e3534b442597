/*
 * Keeps the feed's address and refresh interval in one section of the ini file and turns both into
 * names for display. read accepts only the hours that intervals() lists, so an interval added
 * there is also accepted here.
 */
#include "calendarsubscriptionsettings.h"

#include "inifile.h"

#include <QFileInfo>
#include <QUrl>

namespace {

const QString AddressKey = QStringLiteral("地址");
const QString IntervalKey = QStringLiteral("间隔小时");

} // namespace

QString CalendarSubscriptionSettings::section()
{
    return QStringLiteral("校历订阅");
}

QString CalendarSubscriptionSettings::sourceName() const
{
    const QUrl url(address);
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        return url.host();
    return QFileInfo(url.isLocalFile() ? url.toLocalFile() : address).fileName();
}

QList<int> CalendarSubscriptionSettings::intervals()
{
    return {1, 6, 24, 24 * 7};
}

QString CalendarSubscriptionSettings::intervalName(int hours)
{
    switch (hours) {
    case 1:
        return tr("每小时");
    case 6:
        return tr("每 6 小时");
    case 24:
        return tr("每天");
    case 24 * 7:
        return tr("每周");
    default:
        return tr("每 %1 小时").arg(hours);
    }
}

CalendarSubscriptionSettings CalendarSubscriptionSettings::read(const IniFile &ini)
{
    // The values come back in the order of the keys: 0 is the address, 1 the interval.
    const QStringList values = ini.readValues(section(), {AddressKey, IntervalKey});
    CalendarSubscriptionSettings settings;
    settings.address = values.value(0).trimmed();
    bool ok = false;
    const int hours = values.value(1).trimmed().toInt(&ok);
    if (ok && intervals().contains(hours))
        settings.intervalHours = hours;
    return settings;
}

bool CalendarSubscriptionSettings::write(IniFile &ini) const
{
    // Both entries go in one call, so the file never holds a new address with the old interval.
    return ini.writeini({{section(), AddressKey, address},
                         {section(), IntervalKey, QString::number(intervalHours)}});
}
