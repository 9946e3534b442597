/*
 * Moves the list of zones between numbered settings keys and memory, picks the zones a record
 * rings in, and checks an edited list. An empty table is valid: zones() then supplies one unnamed
 * zone on the default output, so its result is never empty. Neither the constructor nor write()
 * checks the list, so problem() has to be asked beforehand.
 */
#include "zonetable.h"

#include "settings/inifile.h"

#include <QCoreApplication>
#include <QSet>

namespace {

const QChar NameSeparator = QLatin1Char('|');

QString countKey()
{
    return QStringLiteral("count");
}
QString nameKey(int i)
{
    return QStringLiteral("name%1").arg(i);
}
QString outputKey(int i)
{
    return QStringLiteral("output%1").arg(i);
}

} // namespace

ZoneTable ZoneTable::read(const IniFile &ini)
{
    // A count that is missing or not a number reads as 0, and 20 is cut to 8, so the file cannot
    // ask for an endless list of keys.
    const int count =
        qBound(0, ini.readValues(section(), {countKey()}).value(0).trimmed().toInt(), MaxZones);
    QStringList keys;
    for (int i = 1; i <= count; ++i)
        keys << nameKey(i) << outputKey(i);
    const QStringList values = ini.readValues(section(), keys);
    QList<Zone> zones;
    // Relies on the values coming in the order of the keys, name and output in turn: zone 2 (i =
    // 1) sits at 2 and 3. A pair without a name is skipped and does not end the loop.
    for (int i = 0; i < count; ++i) {
        const QString name = values.value(2 * i).trimmed();
        if (!name.isEmpty())
            zones.append({name, values.value(2 * i + 1).trimmed()});
    }
    return ZoneTable(zones);
}

bool ZoneTable::write(IniFile &ini) const
{
    // The old count has to be read before the write below replaces it.
    const int stored =
        qBound(0, ini.readValues(section(), {countKey()}).value(0).toInt(), MaxZones);
    QList<IniFile::Entry> entries{{section(), countKey(), QString::number(m_zones.size())}};
    // Runs to the longer of the old and new lists: going from three zones to one hands over null
    // texts for name2, output2, name3 and output3 in the same write.
    for (int i = 1; i <= qMax(stored, int(m_zones.size())); ++i) {
        const bool kept = i <= m_zones.size();
        entries.append({section(), nameKey(i), kept ? m_zones.at(i - 1).name : QString()});
        entries.append({section(), outputKey(i), kept ? m_zones.at(i - 1).output : QString()});
    }
    return ini.writeini(entries);
}

QList<Zone> ZoneTable::zones() const
{
    if (isConfigured())
        return m_zones;
    return {Zone{}};
}

QList<Zone> ZoneTable::targeted(const QStringList &names) const
{
    if (names.isEmpty() || !isConfigured())
        return zones();
    QList<Zone> result;
    // The result follows the table's order, not that of names, and is empty when none of the names
    // exists any more.
    for (const Zone &zone : m_zones) {
        if (names.contains(zone.name))
            result.append(zone);
    }
    return result;
}

QStringList ZoneTable::unknownNames(const QStringList &names) const
{
    QStringList unknown;
    for (const QString &name : names) {
        const bool known = std::any_of(m_zones.cbegin(), m_zones.cend(),
                                       [&name](const Zone &zone) { return zone.name == name; });
        if (!known)
            unknown << name;
    }
    return unknown;
}

QString ZoneTable::problem(const QList<Zone> &zones)
{
    if (zones.size() > MaxZones)
        return QCoreApplication::translate("ZoneTable", "最多只能设置%1个区域").arg(MaxZones);
    QSet<QString> seen;
    for (const Zone &zone : zones) {
        // Names are compared trimmed but with regard to case: "A" and "A " are duplicates, "A" and
        // "a" are not.
        const QString name = zone.name.trimmed();
        if (name.isEmpty())
            return QCoreApplication::translate("ZoneTable", "区域名称不能为空");
        if (name.size() > MaxNameLength || name.contains(NameSeparator))
            return QCoreApplication::translate("ZoneTable",
                                               "区域名称“%1”须为1到%2个字符，且不能含“|”")
                .arg(name)
                .arg(MaxNameLength);
        if (seen.contains(name))
            return QCoreApplication::translate("ZoneTable", "区域名称“%1”重复").arg(name);
        seen.insert(name);
        if (const QString why = Zone::outputProblem(zone.output); !why.isEmpty())
            return QCoreApplication::translate("ZoneTable", "区域“%1”：%2").arg(name, why);
    }
    return {};
}

QStringList ZoneTable::splitNames(const QString &stored)
{
    QStringList names;
    // "A| |A" gives just A. An empty text gives an empty list, which targeted() takes as every
    // zone.
    for (const QString &part : stored.split(NameSeparator, Qt::SkipEmptyParts)) {
        if (const QString name = part.trimmed(); !name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

QString ZoneTable::joinNames(const QStringList &names)
{
    return names.join(NameSeparator);
}

QString ZoneTable::displayNames(const QStringList &names)
{
    return names.join(QStringLiteral("、"));
}
