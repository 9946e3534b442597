#pragma once

#include "settings/zone.h"

#include <QList>
#include <QStringList>

class IniFile;

// The school's zones, section [区域] of bell.ini:
//   count=2
//   name1=教学楼    output1=
//   name2=宿舍      output2=snapcast:/run/snapserver/bell,1000
// A school that names none has one zone, the default output, and sees
// nothing of zones anywhere. A record names the zones it rings in by name
// (stored joined by "|"); none named means every zone.
class ZoneTable final
{
public:
    static constexpr int MaxZones = 8;
    static constexpr int MaxNameLength = 8;

    ZoneTable() = default;
    explicit ZoneTable(QList<Zone> zones) : m_zones(std::move(zones)) {}

    // Zones with an empty name or past count are left out.
    static ZoneTable read(const IniFile &ini);
    // The whole section in one step; false when bell.ini could not be saved.
    bool write(IniFile &ini) const;

    // The zones named in the settings; empty when the school named none.
    QList<Zone> configured() const { return m_zones; } // a copy: safe on a temporary
    bool isConfigured() const { return !m_zones.isEmpty(); }
    // What rings: the named zones, or the one zone of the default output.
    QList<Zone> zones() const;

    // The zones a record with these names rings in: every zone when names is
    // empty; names no zone has any more are left out (see unknownNames).
    QList<Zone> targeted(const QStringList &names) const;
    QStringList unknownNames(const QStringList &names) const;

    // The first problem of the list as the settings window tells it, "" when
    // there is none: names of 1 to MaxNameLength characters without "|",
    // each once, at most MaxZones zones, outputs of a known form.
    static QString problem(const QList<Zone> &zones);

    // A record's stored zones: "" (NULL) for every zone, else names joined by "|".
    static QStringList splitNames(const QString &stored);
    static QString joinNames(const QStringList &names);
    // The names as the grid and today's list show them: 教学楼、操场.
    static QString displayNames(const QStringList &names);

    static QString section() { return QStringLiteral("区域"); }

private:
    QList<Zone> m_zones;
};
