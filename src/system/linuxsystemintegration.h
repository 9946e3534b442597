#pragma once

#include "desktopeventsounds.h"
#include "displaymanager.h"
#include "systemintegration.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class Prompter;

// The bell PC's desktop settings on a Linux desktop:
// - autostart: the XDG autostart entry bell.desktop in the user's autostart
//   folder ($XDG_CONFIG_HOME/autostart), starting the program where it is now;
// - automatic logon of the calling user (never root) with the display manager
//   that runs: GDM through AccountsService (SetAutomaticLogin, polkit asks for
//   an administrator's password), LightDM and SDDM through our helper under
//   pkexec. The password typed in the options page is not needed and goes
//   nowhere;
// - event sounds: the running desktop's own setting (DesktopEventSounds).
class LinuxSystemIntegration final : public QObject, public SystemIntegration
{
    Q_OBJECT
public:
    static constexpr const char *InstalledHelper = "/usr/libexec/zorvane-bell/zorvane-bell-helper";

    struct Options
    {
        // The program and its arguments that the autostart entry starts.
        QStringList command;
        // The system whose display manager runs ("/"; a scratch root in tests).
        QString systemRoot = QStringLiteral("/");
        // The bus AccountsService is on (the system bus when unset).
        std::optional<QDBusConnection> bus;
        // How the helper is started: pkexec and the installed helper.
        QStringList helper{QStringLiteral("pkexec"), QString::fromLatin1(InstalledHelper)};
        DesktopEventSounds::Desktop desktop = DesktopEventSounds::runningDesktop();
        // The user to log on ("": the one running the program; tests name another).
        QString user;
    };

    explicit LinuxSystemIntegration(Options options, QObject *parent = nullptr);

    void setautorun() override;
    void clearautorun() override;
    void setautologon(bool on, const Finished &finished) override;
    Outcome silentsounds() override;
    QString getloginuser() override;
    bool supportsAutologon() const override;
    bool supportsSilentSounds() const override;
    QString autologonUnsupportedText() const override;
    QString silentSoundsUnsupportedText() const override;

    // $XDG_CONFIG_HOME/autostart/bell.desktop (~/.config when unset).
    static QString autostartFile();
    // The entry's Exec value for a command: each argument quoted and escaped
    // as the desktop entry format asks.
    static QString execValue(const QStringList &command);

    DisplayManager displayManager() const;
    // "" when the running display manager logs user on automatically, else
    // why not. Asks AccountsService (waiting a few seconds at most) for GDM,
    // reads the configuration files in their order for LightDM and SDDM.
    QString autologonStatus(const QString &user) const;

private:
    Phrase autologonUnsupported() const;
    QDBusConnection bus() const;
    void setThroughAccountsService(const QString &user, bool on, const Finished &finished);
    void setThroughHelper(bool on, const Finished &finished);

    Options m_options;
};
