#pragma once

#include "web/webconsolesettings.h"

#include <QString>

#include <functional>

// The logic of the console's options window, without a screen: what may be
// saved, the passwords turned into hashes, the interface keys made and
// revoked. A password is needed for 管理 when the console is first turned on;
// 查看 may have none (a hallway screen). Typed passwords are never kept.
class WebConsoleSetup final
{
public:
    static constexpr int MinAdminPasswordLength = 8;
    using Hasher = std::function<QString(const QString &password)>;

    struct Input
    {
        bool enabled = false;
        int port = WebConsoleSettings::DefaultPort;
        bool localNetwork = false;
        QString adminPassword; // "" keeps the stored one
        QString adminRepeat;
        QString viewerPassword; // "" keeps the stored one, or means none when viewerOpen
        QString viewerRepeat;
        bool viewerOpen = false; // 查看 without a password
        QString certificateFile;
        QString keyFile;
    };

    explicit WebConsoleSetup(WebConsoleSettings settings) : m_settings(std::move(settings)) {}

    const WebConsoleSettings &settings() const { return m_settings; }
    // The reason input cannot be saved, or "" when it can.
    QString check(const Input &input) const;
    // Takes input (check() first); passwords are hashed by hasher. False when
    // a hash could not be made (nothing is changed then).
    bool apply(const Input &input, const Hasher &hasher);
    // A new key for name, to be shown once; "" with *error set when refused.
    QString createApiKey(const QString &name, QString *error);
    bool revokeApiKey(const QString &name);

private:
    WebConsoleSettings m_settings;
};
