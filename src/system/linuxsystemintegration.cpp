#include "linuxsystemintegration.h"

#include "common/prompter.h"
#include "common/savefailures.h"
#include "common/wholefile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gio/gio.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace {

const QString EntryName = QStringLiteral("bell.desktop");
const QString LightDmDropIn =
    QStringLiteral("lightdm/lightdm.conf.d/60-zorvane-bell-autologin.conf");
const QStringList GdmFiles = {QStringLiteral("gdm3/daemon.conf"),
                              QStringLiteral("gdm/custom.conf")};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const WholeFile::Result result = WholeFile::write(path, bytes);
    if (!result.ok)
        SaveFailures::report(path, result.reason, result.diskFull());
    return result.ok;
}

// Sets key=value pairs in one section of an INI-style text, keeping every
// other line, comment and key as it was; a missing section is appended.
QByteArray withKeys(const QByteArray &text, const QByteArray &section,
                    const std::vector<std::pair<QByteArray, QByteArray>> &keys)
{
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    std::vector<bool> written(keys.size(), false);
    qsizetype sectionEnd = -1; // the line after the section's last key
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray trimmed = lines.at(i).trimmed();
        if (trimmed.startsWith('[')) {
            inSection = trimmed == '[' + section + ']';
            if (inSection)
                sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        if (!trimmed.isEmpty() && !trimmed.startsWith('#'))
            sectionEnd = i + 1;
        const qsizetype equals = trimmed.indexOf('=');
        if (equals < 0 || trimmed.startsWith('#'))
            continue;
        const QByteArray name = trimmed.left(equals).trimmed();
        for (size_t k = 0; k < keys.size(); ++k) {
            if (name == keys[k].first) {
                lines[i] = keys[k].first + '=' + keys[k].second;
                written[k] = true;
            }
        }
    }
    if (sectionEnd < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QByteArray());
        lines.append('[' + section + ']');
        sectionEnd = lines.size();
    }
    for (size_t k = keys.size(); k-- > 0;) {
        if (!written[k])
            lines.insert(sectionEnd, keys[k].first + '=' + keys[k].second);
    }
    return lines.join('\n') + '\n';
}

// Escapes of a desktop entry's string values.
QString escapeString(QString value)
{
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    value.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    value.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return value;
}

GSettingsSchema *lookupSchema(const QString &id)
{
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    if (!source)
        return nullptr;
    return g_settings_schema_source_lookup(source, id.toUtf8().constData(), TRUE);
}

} // namespace

LinuxSystemIntegration::LinuxSystemIntegration(Prompter *prompter, Options options)
    : m_prompter(prompter), m_options(std::move(options))
{}

QString LinuxSystemIntegration::autostartFile()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QStringLiteral("/autostart/") + EntryName;
}

QString LinuxSystemIntegration::execValue(const QStringList &command)
{
    QStringList quoted;
    for (QString argument : command) {
        for (const char c : {'\\', '"', '`', '$'})
            argument.replace(QLatin1Char(c), QStringLiteral("\\") + QLatin1Char(c));
        argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
        quoted << QLatin1Char('"') + argument + QLatin1Char('"');
    }
    return escapeString(quoted.join(QLatin1Char(' ')));
}

// Written again at every start-up, so the entry follows the program when it moves.
void LinuxSystemIntegration::setautorun()
{
    if (m_options.command.isEmpty())
        return;
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Zorvane音乐打铃系统\n"
                                        "Name[zh_CN]=Zorvane音乐打铃系统\n"
                                        "Comment=Starts the school bell system at log-on\n"
                                        "Comment[zh_CN]=登录时启动打铃系统\n"
                                        "Exec=%1\n"
                                        "Icon=zorvane-bell\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(execValue(m_options.command));
    if (!writeFile(autostartFile(), text.toUtf8()))
        qWarning().noquote() << "zorvane-bell: cannot write the autostart entry" << autostartFile();
}

void LinuxSystemIntegration::clearautorun()
{
    QFile::remove(autostartFile());
}

bool LinuxSystemIntegration::setautologon(const QString &password)
{
    Q_UNUSED(password) // the display manager logs on without it: it is never kept
    const QString user = getloginuser();
    if (user.isEmpty()) {
        m_prompter->message(QStringLiteral("无法获取当前登陆用户名！！"));
        return false;
    }
    bool written = false;
    switch (displayManager()) {
    case DisplayManager::LightDm:
        written = writeLightDm(user);
        break;
    case DisplayManager::Gdm:
        written = writeGdm(user);
        break;
    case DisplayManager::None:
        break;
    }
    if (!written) {
        qWarning().noquote() << "zorvane-bell: cannot write the automatic logon setting"
                             << (autologonFile().isEmpty() ? QStringLiteral("(no display manager)")
                                                           : autologonFile());
        m_prompter->message(QStringLiteral("注册表操作失败 ！"));
        return false;
    }
    return true;
}

bool LinuxSystemIntegration::writeLightDm(const QString &user) const
{
    const QByteArray text =
        "[Seat:*]\nautologin-user=" + user.toUtf8() + "\nautologin-user-timeout=0\n";
    return writeFile(autologonFile(), text);
}

bool LinuxSystemIntegration::writeGdm(const QString &user) const
{
    const QString path = autologonFile();
    QByteArray text;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return false;
        text = file.readAll();
        file.close();
    }
    return writeFile(
        path, withKeys(text, "daemon",
                       {{"AutomaticLoginEnable", "true"}, {"AutomaticLogin", user.toUtf8()}}));
}

LinuxSystemIntegration::DisplayManager LinuxSystemIntegration::displayManager() const
{
    const QDir root(m_options.displayManagerRoot);
    if (root.exists(QStringLiteral("lightdm")))
        return DisplayManager::LightDm;
    for (const QString &name : GdmFiles) {
        if (root.exists(QFileInfo(name).path()))
            return DisplayManager::Gdm;
    }
    return DisplayManager::None;
}

QString LinuxSystemIntegration::autologonFile() const
{
    const QDir root(m_options.displayManagerRoot);
    switch (displayManager()) {
    case DisplayManager::LightDm:
        return root.filePath(LightDmDropIn);
    case DisplayManager::Gdm:
        for (const QString &name : GdmFiles) {
            if (root.exists(QFileInfo(name).path()))
                return root.filePath(name);
        }
        break;
    case DisplayManager::None:
        break;
    }
    return QString();
}

void LinuxSystemIntegration::silentsounds()
{
    GSettingsSchema *schema = lookupSchema(m_options.soundSchema);
    if (!schema)
        return;
    const bool hasKey = g_settings_schema_has_key(schema, "event-sounds");
    g_settings_schema_unref(schema);
    if (!hasKey)
        return;
    GSettings *settings = g_settings_new(m_options.soundSchema.toUtf8().constData());
    if (!g_settings_set_boolean(settings, "event-sounds", FALSE))
        qWarning() << "zorvane-bell: the desktop's event sounds could not be switched off";
    g_settings_sync();
    g_object_unref(settings);
}

QString LinuxSystemIntegration::getloginuser()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return QString();
    return QString::fromLocal8Bit(found->pw_name);
}

bool LinuxSystemIntegration::supportsAutologon() const
{
    return displayManager() != DisplayManager::None;
}

bool LinuxSystemIntegration::supportsSilentSounds() const
{
    GSettingsSchema *schema = lookupSchema(m_options.soundSchema);
    if (!schema)
        return false;
    const bool hasKey = g_settings_schema_has_key(schema, "event-sounds");
    g_settings_schema_unref(schema);
    return hasKey;
}
