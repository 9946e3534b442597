/*
 * Starts the program at log-on and switches the desktop's automatic log-on and event sounds.
 * Autostart is a desktop entry file written to or removed from the user's configuration folder.
 * For automatic log-on, setautologon settles the user, refuses root, asks which display manager
 * runs and then goes either over D-Bus to AccountsService or through a helper process. Both ways
 * return at once and deliver their result later through the finished callback, whereas early
 * refusals call it before setautologon returns. autologonStatus reads the same setting back,
 * blocking while it asks AccountsService or parsing configuration files.
 */
#include "linuxsystemintegration.h"

#include "common/prompter.h"
#include "common/savefailures.h"
#include "common/wholefile.h"
#include "inisection.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace {

const QString EntryName = QStringLiteral("bell.desktop");
const QString Accounts = QStringLiteral("org.freedesktop.Accounts");
// A password typed into polkit's dialog may take its time.
constexpr int AuthorisationTimeoutMs = 5 * 60 * 1000;

// Makes the parent folder first, since a new account may have no autostart folder yet. A folder
// that cannot be made gives false at once; only a failed write also goes to SaveFailures.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const WholeFile::Result result = WholeFile::write(path, bytes);
    if (!result.ok)
        SaveFailures::report(path, result.reason, result.diskFull());
    return result.ok;
}

// Escapes of a desktop entry's string values.
QString escapeString(QString value)
{
    // The backslash goes first: done later, it would double the backslashes that the other
    // replacements add, and a newline would end up as an escaped backslash followed by the letter
    // n.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    value.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    value.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return value;
}

// Shared by the AccountsService and the helper path, so that a refused password reads the same for
// every display manager.
Phrase refusedAuthorisation()
{
    return Phrase::translate("LinuxSystemIntegration", "没有得到管理员的授权（密码错误或已取消）");
}

// Wraps a reason in the common "cannot set automatic log-on" sentence and marks the outcome as
// unsuccessful.
SystemIntegration::Outcome failed(const Phrase &reason)
{
    return {false, Phrase::translate("LinuxSystemIntegration", "无法设置自动登录：%1").arg(reason)};
}

} // namespace

LinuxSystemIntegration::LinuxSystemIntegration(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options))
{}

QString LinuxSystemIntegration::autostartFile()
{
    // The generic location is the configuration folder itself, without a subfolder for this
    // application; desktops look for autostart entries directly beneath it.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QStringLiteral("/autostart/") + EntryName;
}

QString LinuxSystemIntegration::execValue(const QStringList &command)
{
    // Two layers of escaping are applied, and a reader of the entry undoes them in reverse: first
    // the quoting of each Exec argument, then the escapes of a string value. One backslash in an
    // argument becomes two here and four in the file; a$b becomes "a\$b" and then "a\\$b".
    QStringList quoted;
    for (QString argument : command) {
        // The backslash must stay first in this list, because each later character is replaced by
        // a backslash and itself, and those added backslashes must not be doubled in this layer.
        for (const char c : {'\\', '"', '`', '$'})
            argument.replace(QLatin1Char(c), QStringLiteral("\\") + QLatin1Char(c));
        // A single percent sign starts a field code in Exec, such as %f for a file, so a literal
        // one is doubled.
        argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
        quoted << QLatin1Char('"') + argument + QLatin1Char('"');
    }
    return escapeString(quoted.join(QLatin1Char(' ')));
}

// Written again at every start-up, so the entry follows the program when it moves.
void LinuxSystemIntegration::setautorun()
{
    // Without a command there is nothing to start; an entry already on disk is left as it is.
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
    // The result is ignored: when there is no entry, autostart is already off.
    QFile::remove(autostartFile());
}

void LinuxSystemIntegration::setautologon(bool on, const Finished &finished)
{
    // A name in the options takes the place of the account the process runs under.
    const QString user = m_options.user.isEmpty() ? getloginuser() : m_options.user;
    if (user.isEmpty()) {
        finished(
            {false, Phrase::translate("LinuxSystemIntegration", "无法获取当前登陆用户名！！")});
        return;
    }
    // Looks up the uid as well, because an account with another name can also have uid 0. For a
    // name unknown to the system entry is null, and only the comparison with "root" counts. The
    // refusal does not look at on, so it holds for switching off too.
    const passwd *entry = getpwnam(user.toLocal8Bit().constData());
    if (user == QLatin1String("root") || (entry && entry->pw_uid == 0)) {
        finished(failed(Phrase::translate("LinuxSystemIntegration",
                                          "不能让 root 自动登录，请用学校的普通用户登录后再设置")));
        return;
    }
    const DisplayManager manager = displayManager();
    // Each case ends in a return after passing finished on or calling it, so a new kind needs its
    // own case here, and also in autologonStatus and supportsAutologon.
    switch (manager.kind) {
    case DisplayManager::Gdm:
        setThroughAccountsService(user, on, finished);
        return;
    case DisplayManager::LightDm:
    case DisplayManager::Sddm:
        setThroughHelper(on, finished);
        return;
    case DisplayManager::Other:
        finished(failed(Phrase::translate("LinuxSystemIntegration", "不支持正在使用的显示管理器 %1")
                            .arg(manager.unit)));
        return;
    case DisplayManager::None:
        finished(failed(autologonUnsupported()));
        return;
    }
}

QDBusConnection LinuxSystemIntegration::bus() const
{
    // Copies of a QDBusConnection refer to the same connection, so returning it by value opens no
    // new one.
    return m_options.bus ? *m_options.bus : QDBusConnection::systemBus();
}

// GDM reads the automatic logon from AccountsService: the user's object is
// found by name, then asked to set it; polkit asks for the password itself.
void LinuxSystemIntegration::setThroughAccountsService(const QString &user, bool on,
                                                       const Finished &finished)
{
    QDBusMessage find =
        QDBusMessage::createMethodCall(Accounts, QStringLiteral("/org/freedesktop/Accounts"),
                                       Accounts, QStringLiteral("FindUserByName"));
    find << user;
    // The watcher belongs to this object, and this is also the context of the connection: if the
    // object goes before the answer comes, the callback is dropped and finished is not called.
    auto *watcher = new QDBusPendingCallWatcher(bus().asyncCall(find), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, on, user, finished] {
        watcher->deleteLater();
        // The typed reply also counts as an error when the answer does not hold an object path, so
        // value() below is read only from a well-formed answer.
        const QDBusPendingReply<QDBusObjectPath> found = *watcher;
        if (found.isError()) {
            finished(
                failed(Phrase::translate("LinuxSystemIntegration", "AccountsService 没有回答（%1）")
                           .arg(found.error().message())));
            return;
        }
        // The second call can only be built now, because it goes to the object path that the first
        // one returned.
        QDBusMessage set = QDBusMessage::createMethodCall(Accounts, found.value().path(),
                                                          Accounts + QStringLiteral(".User"),
                                                          QStringLiteral("SetAutomaticLogin"));
        set << on;
        // Without this flag the service is told not to start an interactive authorisation, and the
        // call would fail where a password is needed instead of bringing up the dialog.
        set.setInteractiveAuthorizationAllowed(true);
        // The reply comes only after the password dialog is done, so this call gets 300000 ms; the
        // default D-Bus timeout would give up while someone is still typing.
        auto *setting =
            new QDBusPendingCallWatcher(bus().asyncCall(set, AuthorisationTimeoutMs), this);
        connect(setting, &QDBusPendingCallWatcher::finished, this, [setting, on, user, finished] {
            setting->deleteLater();
            const QDBusPendingReply<> reply = *setting;
            if (!reply.isError()) {
                finished({true, on ? Phrase::translate("LinuxSystemIntegration",
                                                       "已设置用户 %1 自动登录（GDM）")
                                         .arg(user)
                                   : Phrase::translate("LinuxSystemIntegration",
                                                       "已取消自动登录（GDM）")});
            } else if (reply.error().name().contains(QLatin1String("PermissionDenied")) ||
                       reply.error().name().contains(QLatin1String("AccessDenied")) ||
                       reply.error().name().contains(QLatin1String("NotAuthorized"))) {
                // The error names are matched by a part of their text, so the prefix a service
                // puts before it does not matter. Other errors show the service's message instead.
                finished(failed(refusedAuthorisation()));
            } else {
                finished(failed(
                    Phrase::translate("LinuxSystemIntegration", "AccountsService 拒绝了请求（%1）")
                        .arg(reply.error().message())));
            }
        });
    });
}

// LightDM and SDDM: our helper under pkexec writes the display manager's own
// setting for the calling user; pkexec answers 126 or 127 when polkit refused.
void LinuxSystemIntegration::setThroughHelper(bool on, const Finished &finished)
{
    // Must come before start below, which takes the first element of the list; first() is not
    // allowed on an empty list.
    if (m_options.helper.isEmpty()) {
        finished(failed(Phrase::translate("LinuxSystemIntegration", "找不到辅助程序")));
        return;
    }
    // As a child of this object the process is killed if the object is destroyed while the helper
    // still runs.
    auto *process = new QProcess(this);
    connect(process, &QProcess::finished, this,
            [process, on, finished](int code, QProcess::ExitStatus status) {
                process->deleteLater();
                // Standard output comes first, then the error output, so the text is at hand for
                // success and failure alike.
                const QString said = QString::fromUtf8(process->readAllStandardOutput() +
                                                       process->readAllStandardError())
                                         .trimmed();
                // The exit code means something only after a normal exit, so the status is tested
                // along with it; a crash falls through to the last branch.
                if (status == QProcess::NormalExit && code == 0) {
                    // The helper says what it did in its own words.
                    finished({true,
                              on ? Phrase::translate("LinuxSystemIntegration", "已设置自动登录：%1")
                                       .arg(said)
                                 : Phrase::translate("LinuxSystemIntegration", "已取消自动登录：%1")
                                       .arg(said)});
                } else if (status == QProcess::NormalExit && (code == 126 || code == 127)) {
                    finished(failed(refusedAuthorisation()));
                } else {
                    // The helper's own output serves as the reason; the general sentence is used
                    // only when it printed nothing.
                    finished(failed(
                        said.isEmpty() ? Phrase::translate("LinuxSystemIntegration", "辅助程序失败")
                                       : Phrase::plain(said)));
                }
            });
    connect(
        process, &QProcess::errorOccurred, this, [process, finished](QProcess::ProcessError error) {
            // A process that fails to start emits no finished signal, so this is the one place to
            // answer for it. A crash emits both signals and is left to the other handler;
            // answering here too would call finished twice.
            if (error != QProcess::FailedToStart)
                return;
            process->deleteLater();
            finished(
                failed(Phrase::translate("LinuxSystemIntegration", "无法启动 %1（请安装 pkexec）")
                           .arg(process->program())));
        });
    // Started only after both connections are made, so that no signal is missed. With the default
    // options and on set, the command is pkexec, the installed helper, "autologon", "on". The
    // arguments go as a list without a shell, and the user's name is not among them.
    process->start(m_options.helper.first(),
                   m_options.helper.mid(1) +
                       QStringList{QStringLiteral("autologon"),
                                   on ? QStringLiteral("on") : QStringLiteral("off")});
}

DisplayManager LinuxSystemIntegration::displayManager() const
{
    // Looked up afresh at each call; nothing is cached here.
    return DisplayManager::running(m_options.systemRoot);
}

namespace {

// The value of key in one of sections, the last file that sets it winning.
QString lastSetting(const QStringList &files, const QList<QByteArray> &sections,
                    const QByteArray &key)
{
    // Later files override earlier ones, and within one file a later section in the list overrides
    // an earlier one. If 10-a.conf gives "anna" and the main file gives "bell", the result is
    // "bell"; an empty result leaves the value found before.
    QString value;
    for (const QString &path : files) {
        QFile file(path);
        // A file that is missing or cannot be read is passed over, so configFiles may name a main
        // file that does not exist.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = file.readAll();
        for (const QByteArray &section : sections) {
            const QByteArray found = IniSection::value(text, section, key);
            if (!found.isEmpty())
                value = QString::fromUtf8(found);
        }
    }
    return value;
}

QStringList configFiles(const QDir &root, const QStringList &dropInFolders, const QString &main)
{
    // The order is the precedence lastSetting relies on: the folders as given, the files in each
    // by name, and the main file last so that it wins. Paths are given without a leading slash,
    // because QDir::filePath returns an absolute path unchanged and would ignore root.
    QStringList files;
    for (const QString &folder : dropInFolders) {
        const QDir dir(root.filePath(folder));
        for (const QString &name :
             dir.entryList({QStringLiteral("*.conf")}, QDir::Files, QDir::Name))
            files << dir.filePath(name);
    }
    files << root.filePath(main);
    return files;
}

} // namespace

QString LinuxSystemIntegration::autologonStatus(const QString &user) const
{
    const DisplayManager manager = displayManager();
    const QDir root(m_options.systemRoot);
    QString set;
    switch (manager.kind) {
    case DisplayManager::Gdm: {
        QDBusMessage find =
            QDBusMessage::createMethodCall(Accounts, QStringLiteral("/org/freedesktop/Accounts"),
                                           Accounts, QStringLiteral("FindUserByName"));
        find << user;
        // Blocks the calling thread for up to 3 seconds; with the property read below that makes 6
        // seconds at worst.
        const QDBusMessage found = bus().call(find, QDBus::Block, 3000);
        if (found.type() != QDBusMessage::ReplyMessage)
            return QCoreApplication::translate("LinuxSystemIntegration",
                                               "AccountsService 没有回答（%1）")
                .arg(found.errorMessage());
        const QString path = found.arguments().value(0).value<QDBusObjectPath>().path();
        QDBusMessage get = QDBusMessage::createMethodCall(
            Accounts, path, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        get << Accounts + QStringLiteral(".User") << QStringLiteral("AutomaticLogin");
        const QDBusMessage reply = bus().call(get, QDBus::Block, 3000);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return QCoreApplication::translate("LinuxSystemIntegration",
                                               "AccountsService 没有回答（%1）")
                .arg(reply.errorMessage());
        // Properties.Get wraps the value in a variant of its own, hence the two steps to reach the
        // boolean.
        if (reply.arguments().value(0).value<QDBusVariant>().variant().toBool())
            return QString();
        return QCoreApplication::translate("LinuxSystemIntegration", "GDM 没有设置自动登录");
    }
    case DisplayManager::LightDm:
        // Both section names are searched; where one file sets both, "Seat:*" wins because it is
        // listed second.
        set = lastSetting(configFiles(root,
                                      {QStringLiteral("usr/share/lightdm/lightdm.conf.d"),
                                       QStringLiteral("etc/xdg/lightdm/lightdm.conf.d"),
                                       QStringLiteral("etc/lightdm/lightdm.conf.d")},
                                      QStringLiteral("etc/lightdm/lightdm.conf")),
                          {"SeatDefaults", "Seat:*"}, "autologin-user");
        break;
    case DisplayManager::Sddm:
        set = lastSetting(configFiles(root,
                                      {QStringLiteral("usr/lib/sddm/sddm.conf.d"),
                                       QStringLiteral("etc/sddm.conf.d")},
                                      QStringLiteral("etc/sddm.conf")),
                          {"Autologin"}, "User");
        break;
    case DisplayManager::Other:
    case DisplayManager::None:
        return autologonUnsupportedText();
    }
    // Compares the whole name: automatic log-on of another account is reported with that account's
    // name, not as success.
    if (set == user)
        return QString();
    if (set.isEmpty())
        return QCoreApplication::translate("LinuxSystemIntegration", "%1 没有设置自动登录")
            .arg(manager.unit);
    return QCoreApplication::translate("LinuxSystemIntegration", "%1 自动登录的是用户 %2")
        .arg(manager.unit, set);
}

SystemIntegration::Outcome LinuxSystemIntegration::silentsounds()
{
    return DesktopEventSounds(m_options.desktop).switchOff();
}

bool LinuxSystemIntegration::supportsAutologon() const
{
    // These are the kinds for which setautologon has a way to act; keep the two in step.
    const DisplayManager::Kind kind = displayManager().kind;
    return kind == DisplayManager::Gdm || kind == DisplayManager::LightDm ||
           kind == DisplayManager::Sddm;
}

QString LinuxSystemIntegration::autologonUnsupportedText() const
{
    return autologonUnsupported().shown();
}

Phrase LinuxSystemIntegration::autologonUnsupported() const
{
    // With no display manager there is no unit to name, so that case has its own sentence.
    const DisplayManager manager = displayManager();
    if (manager.kind == DisplayManager::None)
        return Phrase::translate(
            "LinuxSystemIntegration",
            "找不到正在使用的显示管理器（display-manager.service），无法设置自动登录");
    return Phrase::translate("LinuxSystemIntegration",
                             "不支持正在使用的显示管理器 %1（支持 GDM、LightDM、SDDM）")
        .arg(manager.unit);
}

bool LinuxSystemIntegration::supportsSilentSounds() const
{
    return DesktopEventSounds(m_options.desktop).isSupported();
}

QString LinuxSystemIntegration::silentSoundsUnsupportedText() const
{
    return DesktopEventSounds(m_options.desktop).unsupportedText();
}

QString LinuxSystemIntegration::getloginuser()
{
    // The strings that entry points to lie in this buffer, so it must live until the name has been
    // copied into the QString.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    // getpwuid_r returns 0 with a null result when the uid has no account, so both are tested. The
    // empty string that follows makes setautologon refuse.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return QString();
    return QString::fromLocal8Bit(found->pw_name);
}
