/*
 * Follows systemd's display-manager alias to a unit name and sorts that name into a kind.
 */
#include "displaymanager.h"

#include <QDir>
#include <QFileInfo>

DisplayManager DisplayManager::running(const QString &root)
{
    const QFileInfo alias(QDir(root).filePath(QStringLiteral("etc/systemd/system/display-manager.service")));
    if (!alias.isSymLink())
        return {};
    // Only the link target's file name is used, so the target need not exist under root.
    return fromUnit(QFileInfo(alias.symLinkTarget()).fileName());
}

DisplayManager DisplayManager::fromUnit(const QString &file)
{
    DisplayManager manager;
    // 8 is the length of ".service": "gdm3.service" becomes "gdm3", and a bare "gdm3" stays.
    manager.unit = file.endsWith(QLatin1String(".service")) ? file.chopped(8) : file;
    if (manager.unit.isEmpty())
        return {};
    if (manager.unit == QLatin1String("gdm") || manager.unit == QLatin1String("gdm3"))
        manager.kind = Gdm;
    else if (manager.unit == QLatin1String("lightdm"))
        manager.kind = LightDm;
    else if (manager.unit == QLatin1String("sddm"))
        manager.kind = Sddm;
    else
        manager.kind = Other;
    return manager;
}
