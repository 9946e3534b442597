/*
 * Supplies bell settings to tests in two forms: tenBells() builds the text of the three bell
 * sections, and writeBell() stores a single bell through an IniFile. Both spread a bell over the
 * sections bell, bellname and music, where its number n ties the parts together.
 */
#include "bellini.h"

#include "playback/belltable.h"
#include "settings/inifile.h"

namespace BellIni {

QString tenBells()
{
    QString text;
    for (const QString &section :
         {QStringLiteral("bell"), QStringLiteral("bellname"), QStringLiteral("music")}) {
        text += QStringLiteral("[%1]\r\n").arg(section);
        for (int n = 1; n <= BellTable::Count; ++n) {
            // Names have their own form of key, bellname3 for bell 3, while the other two sections
            // share BellTable::key(3).
            const QString key = section == QLatin1String("bellname")
                                    ? QStringLiteral("bellname%1").arg(n)
                                    : BellTable::key(n);
            const QString value = section == QLatin1String("bell") ? QStringLiteral("1")
                                  : section == QLatin1String("bellname")
                                      ? QStringLiteral("铃%1").arg(n)
                                      : QStringLiteral("bells\\%1.wav").arg(n);
            text += QStringLiteral("%1=%2\r\n").arg(key, value);
        }
    }
    return text;
}

void writeBell(IniFile &settings, int n, const QString &name, const QString &file, bool allowInPlan)
{
    const QString key = BellTable::key(n);
    settings.writeini(QStringLiteral("bellname"), QStringLiteral("bellname%1").arg(n), name);
    settings.writeini(QStringLiteral("music"), key, file);
    settings.writeini(QStringLiteral("bell"), key,
                      allowInPlan ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace BellIni
