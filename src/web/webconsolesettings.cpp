/*
 * Moves the console's options between bell.ini and a WebConsoleSettings. read() fetches the values
 * in one call and picks them by position, in the order allKeys() sets; write() turns the struct
 * back into entries under the same keys. Passwords and interface keys pass through as the hashes
 * and digests they already are.
 */
#include "web/webconsolesettings.h"

#include "settings/inifile.h"
#include "web/passwordhash.h"

namespace {

QString enabledKey()
{
    return QStringLiteral("启用");
}
QString portKey()
{
    return QStringLiteral("端口");
}
QString networkKey()
{
    return QStringLiteral("局域网");
}
QString viewerKey()
{
    return QStringLiteral("查看密码");
}
QString adminKey()
{
    return QStringLiteral("管理密码");
}
QString certificateKey()
{
    return QStringLiteral("证书");
}
QString privateKeyKey()
{
    return QStringLiteral("私钥");
}
QString apiKeyKey(int i)
{
    return QStringLiteral("接口%1").arg(i);
}

// read() relies on this order: 0 to 6 are the single options, 7 onwards the interface keys. A key
// inserted in the middle shifts every index after it.
QStringList allKeys()
{
    QStringList keys{enabledKey(), portKey(),        networkKey(),   viewerKey(),
                     adminKey(),   certificateKey(), privateKeyKey()};
    for (int i = 1; i <= WebConsoleSettings::MaxApiKeys; ++i)
        keys << apiKeyKey(i);
    return keys;
}

} // namespace

WebConsoleSettings WebConsoleSettings::read(const IniFile &settings)
{
    const QStringList values = settings.readValues(section(), allKeys());
    WebConsoleSettings result;
    result.enabled = IniFile::readsAsOne(values.at(0));
    bool ok = false;
    const int port = values.at(1).trimmed().toInt(&ok);
    // Text that is no number, or a number outside 1 to 65535, leaves DefaultPort in place: "70000"
    // gives 8390.
    if (ok && port > 0 && port < 65536)
        result.port = port;
    result.localNetwork = IniFile::readsAsOne(values.at(2));
    result.viewerHash = values.at(3).trimmed();
    result.adminHash = values.at(4).trimmed();
    result.certificateFile = values.at(5).trimmed();
    result.keyFile = values.at(6).trimmed();
    for (int i = 0; i < MaxApiKeys; ++i) {
        const QString stored = values.at(7 + i).trimmed();
        // A slot holds name:digest. "gate:ab12" has its colon at 4, giving "gate" and "ab12". An
        // empty slot (-1) or an empty name (0) is skipped, so keys after a gap move up.
        const int colon = stored.lastIndexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        result.apiKeys.append({stored.left(colon), stored.mid(colon + 1)});
    }
    return result;
}

bool WebConsoleSettings::write(IniFile &settings) const
{
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    QList<IniFile::Entry> entries{
        {section(), enabledKey(), flag(enabled)},
        {section(), portKey(), QString::number(port)},
        {section(), networkKey(), flag(localNetwork)},
        {section(), viewerKey(), viewerHash},
        {section(), adminKey(), adminHash},
        {section(), certificateKey(), certificateFile},
        {section(), privateKeyKey(), keyFile},
    };
    // Every slot is written, unused ones as empty text; otherwise a revoked key could stay in its
    // old slot and return at the next read().
    for (int i = 0; i < MaxApiKeys; ++i) {
        const QString value = i < apiKeys.size()
                                  ? apiKeys.at(i).name + QLatin1Char(':') + apiKeys.at(i).digest
                                  : QString();
        entries.append({section(), apiKeyKey(i + 1), value});
    }
    return settings.writeini(entries);
}

QString WebConsoleSettings::apiKeyName(const QString &digest) const
{
    for (const ApiKey &key : apiKeys) {
        if (PasswordHash::sameText(key.digest.toLatin1(), digest.toLatin1()))
            return key.name;
    }
    return {};
}

bool WebConsoleSettings::isValidKeyName(const QString &name)
{
    const QString trimmed = name.trimmed();
    // read() trims the stored value, so a name with a leading space would come back changed.
    return !trimmed.isEmpty() && trimmed == name && name.size() <= MaxKeyNameLength &&
           !name.contains(QLatin1Char(':')) && !name.contains(QLatin1Char(';')) &&
           !name.contains(QLatin1Char('\n'));
}
