#pragma once

#include "systemintegration.h"

#include <QString>
#include <QStringList>

class Prompter;

// The bell PC's desktop settings on a Linux desktop:
// - autostart: the XDG autostart entry bell.desktop in the user's autostart
//   folder ($XDG_CONFIG_HOME/autostart), starting the program where it is now;
// - automatic logon: the display manager's own autologin setting (a LightDM
//   drop-in, or GDM's daemon section), which needs no password: the password
//   typed is never written, logged or shown;
// - event sounds: GSettings org.gnome.desktop.sound event-sounds off, where
//   that schema is installed.
class LinuxSystemIntegration final : public SystemIntegration
{
public:
    struct Options
    {
        // The program and its arguments that the autostart entry starts.
        QStringList command;
        // Where the display managers keep their configuration ("/etc").
        QString displayManagerRoot = QStringLiteral("/etc");
        QString soundSchema = QStringLiteral("org.gnome.desktop.sound");
    };

    LinuxSystemIntegration(Prompter *prompter, Options options);

    void setautorun() override;
    void clearautorun() override;
    bool setautologon(const QString &password) override;
    void silentsounds() override;
    QString getloginuser() override;
    bool supportsAutologon() const override;
    bool supportsSilentSounds() const override;

    // $XDG_CONFIG_HOME/autostart/bell.desktop (~/.config when unset).
    static QString autostartFile();
    // The entry's Exec value for a command: each argument quoted and escaped
    // as the desktop entry format asks.
    static QString execValue(const QStringList &command);

    // The file automatic logon writes, "" when no known display manager is installed.
    QString autologonFile() const;

private:
    enum class DisplayManager { None, LightDm, Gdm };
    DisplayManager displayManager() const;
    bool writeLightDm(const QString &user) const;
    bool writeGdm(const QString &user) const;

    Prompter *m_prompter;
    Options m_options;
};
