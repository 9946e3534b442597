/*
 * Carries out two commands and returns an exit status with a line of text. run() takes exactly two
 * arguments and passes the second to autologon(), which writes or removes a configuration file for
 * the display manager in use, or to wake(), which sets or clears the alarm of the hardware clock.
 * Both check their input before they change a file, and the paths they build lie under base. The
 * user id and the current time come from the caller.
 */
#include "helpercommands.h"

#include "common/wholefile.h"

#include "system/displaymanager.h"
#include "system/inisection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <pwd.h>
#include <sys/types.h>

namespace HelperCommands {
namespace {

const QString DropInName = QStringLiteral("60-zorvane-bell-autologin.conf");

Result failure(const QString &text, int status = 1)
{
    return {status, text};
}

// Status 2 marks a wrong command line; the other failures keep the default of 1.
Result usage()
{
    return failure(QStringLiteral("usage: zorvane-bell-helper autologon on|off | wake <seconds "
                                  "since 1970 UTC>|clear"),
                   2);
}

bool isDigits(const QString &text, int longest)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return !text.isEmpty() && text.size() <= longest && digits.match(text).hasMatch();
}

// path must be relative: QDir::filePath() returns an absolute path unchanged, and base would be
// lost.
QString root(const QString &base, const QString &path)
{
    return QDir(base).filePath(path);
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("cannot make the folder of ") + path;
        return false;
    }
    if (const WholeFile::Result result = WholeFile::write(path, bytes); !result.ok) {
        *error = path + QStringLiteral(": ") + result.reason;
        return false;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return true;
}

// The calling user's name: never root, never a name a configuration line
// could be bent by.
QString callerName(const QByteArray &uidText, QString *error)
{
    const QString text = QString::fromLatin1(uidText);
    if (!isDigits(text, 10)) {
        *error = QStringLiteral("not run through pkexec: the calling user is not known");
        return QString();
    }
    const uid_t uid = uid_t(text.toULongLong());
    if (uid == 0) {
        *error = QStringLiteral("root is never logged on automatically");
        return QString();
    }
    const passwd *entry = getpwuid(uid);
    // A hyphen may not come first and a $ only last: "bell-1" and "host$" pass, "-bell" and "a b"
    // do not. A user id without an account entry gives an empty name and is refused with them.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._][A-Za-z0-9._-]*\\$?$"));
    const QString name = entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
    if (name.isEmpty() || !plain.match(name).hasMatch()) {
        *error = QStringLiteral("user %1 has no usable name").arg(text);
        return QString();
    }
    return name;
}

// Only the file name of the session is kept, so "/usr/share/xsessions/plasma.desktop" becomes
// "plasma.desktop". When the state file cannot be opened the result is empty, and autologon()
// leaves the Session line out.
QByteArray sddmSession(const QString &base)
{
    QFile state(root(base, QStringLiteral("var/lib/sddm/state.conf")));
    if (!state.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray session = IniSection::value(state.readAll(), "Last", "Session");
    return QFileInfo(QString::fromUtf8(session)).fileName().toUtf8();
}

// Caller and display manager are settled before on and off part ways. So off needs a usable caller
// and a supported display manager too, and it removes only the file of the display manager found
// now.
Result autologon(const QString &mode, const QString &base, const QByteArray &callerUid)
{
    if (mode != QLatin1String("on") && mode != QLatin1String("off"))
        return usage();
    const bool on = mode == QLatin1String("on");
    QString error;
    const QString user = callerName(callerUid, &error);
    if (user.isEmpty())
        return failure(error);
    const DisplayManager manager = DisplayManager::running(base);
    QString file;
    QByteArray text;
    switch (manager.kind) {
    case DisplayManager::LightDm:
        file = root(base, QStringLiteral("etc/lightdm/lightdm.conf.d/") + DropInName);
        text = "[Seat:*]\nautologin-user=" + user.toUtf8() + "\nautologin-user-timeout=0\n";
        break;
    case DisplayManager::Sddm: {
        file = root(base, QStringLiteral("etc/sddm.conf.d/") + DropInName);
        text = "[Autologin]\nUser=" + user.toUtf8() + '\n';
        const QByteArray session = sddmSession(base);
        if (!session.isEmpty())
            text += "Session=" + session + '\n';
        break;
    }
    case DisplayManager::Gdm:
        return failure(QStringLiteral("GDM reads automatic logon from AccountsService"));
    case DisplayManager::Other:
        return failure(QStringLiteral("display manager %1 is not supported").arg(manager.unit));
    case DisplayManager::None:
        return failure(QStringLiteral("no display manager is set up (display-manager.service)"));
    }
    if (!on) {
        // A file that is already gone counts as off, so the command can be repeated.
        if (QFile::exists(file) && !QFile::remove(file))
            return failure(QStringLiteral("cannot remove ") + file);
        return {0, QStringLiteral("automatic logon off (%1)").arg(manager.unit)};
    }
    if (!writeFile(file, text, &error))
        return failure(error);
    return {0, QStringLiteral("automatic logon of %1 (%2)").arg(user, manager.unit)};
}

// Whether the hardware clock keeps local time: the third line of etc/adjtime.
bool clockKeepsLocalTime(const QString &base)
{
    // Without the file, or with fewer than three lines in it, the clock is taken to keep UTC.
    QFile adjtime(root(base, QStringLiteral("etc/adjtime")));
    if (!adjtime.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = adjtime.readAll().split('\n');
    return lines.size() >= 3 && lines.at(2).trimmed() == "LOCAL";
}

// QFile buffers what is written, so flush() is what hands the value to the driver, and a refusal
// shows there. The length checked is one more than the value's, for the newline.
bool writeAlarm(const QString &path, const QByteArray &value, QString *error)
{
    QFile file(path);
    // sysfs: written in place, one value a write.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(value + '\n') != value.size() + 1 || !file.flush()) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

Result wake(const QString &when, const QString &base, std::time_t now)
{
    const bool clear = when == QLatin1String("clear");
    if (!clear && !isDigits(when, 12))
        return usage();
    const QString alarm = root(base, QStringLiteral("sys/class/rtc/rtc0/wakealarm"));
    if (!QFile::exists(alarm))
        return failure(QStringLiteral("this machine has no real-time clock wake alarm (%1)")
                           .arg(QStringLiteral("/sys/class/rtc/rtc0/wakealarm")));
    std::time_t utc = 0;
    if (!clear) {
        utc = std::time_t(when.toLongLong());
        // A time equal to now is refused; one exactly LongestWakeAhead away is accepted.
        if (utc <= now)
            return failure(QStringLiteral("the wake time is not in the future"));
        if (utc - now > LongestWakeAhead)
            return failure(QStringLiteral("the wake time is more than a year ahead"));
    }
    QString error;
    // The Linux clock driver refuses a new alarm while another is set, so writing 0 clears the old
    // one first. When a later step fails, the old alarm is already gone.
    if (!writeAlarm(alarm, "0", &error))
        return failure(error);
    if (clear)
        return {0, QStringLiteral("wake alarm cleared")};
    // A clock that keeps local time counts the local wall time as if it were UTC.
    const bool local = clockKeepsLocalTime(base);
    const QDateTime at = QDateTime::fromSecsSinceEpoch(utc);
    // The offset is the one at the wake time, not at present, so a daylight saving change in
    // between is counted. At UTC+8 a utc of 1800000000 gets 28800 added, and 1800028800 is
    // written.
    const qint64 value = local ? utc + at.offsetFromUtc() : utc;
    if (!writeAlarm(alarm, QByteArray::number(value), &error))
        return failure(error);
    // A write that went through does not prove that the alarm was kept, so it is read again
    // through a fresh open. An empty or different value is a failure.
    QFile back(alarm);
    if (!back.open(QIODevice::ReadOnly) || back.readAll().trimmed() != QByteArray::number(value))
        return failure(QStringLiteral("the clock did not keep the wake alarm"));
    return {0, QStringLiteral("wake alarm %1 (clock keeps %2)")
                   .arg(at.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                        local ? QStringLiteral("local time") : QStringLiteral("UTC"))};
}

} // namespace

Result run(const QStringList &arguments, const QString &base, const QByteArray &callerUid,
           std::time_t now)
{
    if (arguments.size() != 2)
        return usage();
    if (arguments.at(0) == QLatin1String("autologon"))
        return autologon(arguments.at(1), base, callerUid);
    if (arguments.at(0) == QLatin1String("wake"))
        return wake(arguments.at(1), base, now);
    return usage();
}

} // namespace HelperCommands
