#pragma once

#include <QList>
#include <QString>

class IniFile;

// The console's options in bell.ini, section "网页控制台": off by default,
// the port, whether it listens on the local network or on this PC only, the
// two passwords (only as crypto_pwhash strings), the HTTPS files and the
// interface keys (only their digests).
struct WebConsoleSettings
{
    struct ApiKey
    {
        QString name;
        QString digest;
    };
    static constexpr int DefaultPort = 8390;
    static constexpr int MaxApiKeys = 20;
    static constexpr int MaxKeyNameLength = 16;

    bool enabled = false;
    int port = DefaultPort;
    bool localNetwork = false; // false: 127.0.0.1 and ::1 only
    QString viewerHash;        // 查看; the hash of "" when the school wants no password
    QString adminHash;         // 管理
    QString certificateFile;   // both set: HTTPS
    QString keyFile;
    QList<ApiKey> apiKeys;

    static QString section() { return QStringLiteral("网页控制台"); }
    static WebConsoleSettings read(const IniFile &settings);
    // False when bell.ini could not be saved.
    bool write(IniFile &settings) const;

    bool passwordsSet() const { return !viewerHash.isEmpty() && !adminHash.isEmpty(); }
    bool usesHttps() const { return !certificateFile.isEmpty() && !keyFile.isEmpty(); }
    // The key's name, or "" when digest names no key.
    QString apiKeyName(const QString &digest) const;
    // A key name is 1 .. 16 characters without ':' (the stored separator).
    static bool isValidKeyName(const QString &name);
};
