#pragma once

#include <QString>

// The display manager that starts the desktop: the unit that systemd's alias
// display-manager.service points at (a symbolic link in etc/systemd/system),
// never guessed from which configuration folders happen to exist.
struct DisplayManager
{
    enum Kind { None, Gdm, LightDm, Sddm, Other };

    Kind kind = None;
    QString unit; // "gdm3", "lightdm", ...: the unit's name without ".service"

    // The display manager of the system under root ("/" for this machine).
    static DisplayManager running(const QString &root = QStringLiteral("/"));
    static DisplayManager fromUnit(const QString &unit);
};
