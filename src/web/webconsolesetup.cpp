/*
 * Checks what was entered in the options window and turns it into new settings held in memory. The
 * caller runs check() first, since apply() does not repeat its tests, and then saves settings()
 * itself, as nothing here writes bell.ini. Interface keys are changed apart from this, directly in
 * the held settings.
 */
#include "web/webconsolesetup.h"

#include "web/passwordhash.h"

#include <QFileInfo>

// The first failed test decides the message, so the order here is the order in which the user
// hears of problems.
QString WebConsoleSetup::check(const Input &input) const
{
    if (input.port < 1024 || input.port > 65535)
        return QStringLiteral("端口应在1024到65535之间");
    if (input.adminPassword != input.adminRepeat)
        return QStringLiteral("两次输入的管理密码不一样");
    if (!input.viewerOpen && input.viewerPassword != input.viewerRepeat)
        return QStringLiteral("两次输入的查看密码不一样");
    if (!input.adminPassword.isEmpty() && input.adminPassword.size() < MinAdminPasswordLength)
        return QStringLiteral("管理密码至少要%1个字符").arg(MinAdminPasswordLength);
    // An empty password means "keep the stored one", which is an error only when nothing is stored
    // yet.
    if (input.enabled && input.adminPassword.isEmpty() && m_settings.adminHash.isEmpty())
        return QStringLiteral("第一次开启网页控制台时，请设置管理密码");
    if (input.enabled && !input.viewerOpen && input.viewerPassword.isEmpty() &&
        m_settings.viewerHash.isEmpty())
        return QStringLiteral("请设置查看密码，或选择“查看无需密码”");
    if (!input.adminPassword.isEmpty() && !input.viewerOpen &&
        input.adminPassword == input.viewerPassword)
        return QStringLiteral("管理密码不能与查看密码相同");
    // True when exactly one of the two is chosen; both empty means plain HTTP.
    if (input.certificateFile.isEmpty() != input.keyFile.isEmpty())
        return QStringLiteral("使用HTTPS时，证书文件和私钥文件都要选择");
    for (const QString &file : {input.certificateFile, input.keyFile}) {
        if (!file.isEmpty() && !QFileInfo(file).isReadable())
            return QStringLiteral("文件无法读取：") + file;
    }
    return {};
}

bool WebConsoleSetup::apply(const Input &input, const Hasher &hasher)
{
    // Work on a copy, so that a failed hash leaves m_settings untouched. The copy also carries
    // over the interface keys, which input does not hold.
    WebConsoleSettings next = m_settings;
    next.enabled = input.enabled;
    next.port = input.port;
    next.localNetwork = input.localNetwork;
    next.certificateFile = input.certificateFile;
    next.keyFile = input.keyFile;
    if (!input.adminPassword.isEmpty())
        next.adminHash = hasher(input.adminPassword);
    // No password is stored as the hash of "", not as an empty viewerHash, because passwordsSet()
    // takes an empty hash for "not set".
    if (input.viewerOpen)
        next.viewerHash = hasher(QString());
    else if (!input.viewerPassword.isEmpty())
        next.viewerHash = hasher(input.viewerPassword);
    // Only hashes requested in this call must exist. With just an admin password typed, an empty
    // stored viewerHash does not make apply() fail.
    const bool hashed =
        (input.adminPassword.isEmpty() || !next.adminHash.isEmpty()) &&
        ((!input.viewerOpen && input.viewerPassword.isEmpty()) || !next.viewerHash.isEmpty());
    if (!hashed)
        return false;
    m_settings = next;
    return true;
}

QString WebConsoleSetup::createApiKey(const QString &name, QString *error)
{
    QString reason;
    if (!WebConsoleSettings::isValidKeyName(name))
        reason = QStringLiteral("名称应为1到%1个字符，不含冒号和分号")
                     .arg(WebConsoleSettings::MaxKeyNameLength);
    else if (m_settings.apiKeys.size() >= WebConsoleSettings::MaxApiKeys)
        reason = QStringLiteral("最多%1个接口密钥").arg(WebConsoleSettings::MaxApiKeys);
    // Runs even when a reason is already set: with 20 keys stored and a name in use, the message
    // is about the name.
    for (const WebConsoleSettings::ApiKey &key : std::as_const(m_settings.apiKeys)) {
        if (key.name == name)
            reason = QStringLiteral("已有同名的接口密钥");
    }
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return {};
    }
    const QString key = PasswordHash::randomText(32);
    // Only the digest is kept, so the returned key cannot be shown again later.
    m_settings.apiKeys.append({name, PasswordHash::keyDigest(key)});
    return key;
}

bool WebConsoleSetup::revokeApiKey(const QString &name)
{
    return m_settings.apiKeys.removeIf(
               [&](const WebConsoleSettings::ApiKey &key) { return key.name == name; }) > 0;
}
