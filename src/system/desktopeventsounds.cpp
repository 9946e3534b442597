/*
 * Turns off the event sounds of one desktop, chosen at construction, by running that desktop's own
 * settings tool. switchOff picks the route; each route goes through runTool, which waits for the
 * program and sorts its result into output, error or warnings. The tool routes write first and
 * then read the value in a second process, comparing it with "false". KDE has a further route that
 * edits kdeglobals directly when its tools are not both found. Each route ends in done or failed,
 * which build the Outcome text around the desktop's name.
 */
#include "desktopeventsounds.h"

#include "common/wholefile.h"

#include "inisection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The longest wait for one tool, in milliseconds; a write followed by a read back can thus take
// about twice that.
constexpr int ToolTimeoutMs = 10000;
const QString EventSoundsKey = QStringLiteral("event-sounds");

// error is filled only when ok is false, and warnings only when ok is true.
struct ToolRun
{
    bool ok = false;
    QString output;   // standard output, trimmed
    Phrase error;     // why it failed: the first line of the tool's own words where it gave any
    QString warnings; // what it wrote to standard error though it succeeded
};

QString firstLine(const QString &text)
{
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

// Runs the program and blocks the calling thread until it ends or the timeout passes. The
// arguments go to the program as a list, without a shell, so they need no quoting.
ToolRun runTool(const QString &program, const QStringList &arguments)
{
    ToolRun run;
    // Looked up first so that a program that is not installed gets its own message; otherwise the
    // failed start would end in the "no answer" branch below.
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        run.error = Phrase::translate("DesktopEventSounds", "找不到程序 %1").arg(program);
        return run;
    }
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(ToolTimeoutMs)) {
        // The second wait lets the killed process end before the QProcess is destroyed, which must
        // not happen while it is still running.
        process.kill();
        process.waitForFinished();
        run.error = Phrase::translate("DesktopEventSounds", "%1 没有回答").arg(program);
        return run;
    }
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    // The exit code means something only after a normal exit, so a crashed tool counts as failed
    // whatever its code.
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!run.ok) {
        run.error = errors.isEmpty()
                        ? Phrase::translate("DesktopEventSounds", "%1 失败（退出码 %2）")
                              .arg(program)
                              .arg(process.exitCode())
                        : Phrase::plain(firstLine(errors));
    } else {
        run.warnings = errors; // for a read back that disagrees
    }
    return run;
}

// Takes the warnings of the write, not of the read back: they are what can explain why a write
// that reported success changed nothing.
Phrase notTakenEffect(const QString &warnings)
{
    const Phrase reason =
        Phrase::translate("DesktopEventSounds", "设置没有生效（桌面的设置服务无法连接？）");
    if (warnings.isEmpty())
        return reason;
    return Phrase::translate("DesktopEventSounds", "%1：%2").arg(reason).arg(firstLine(warnings));
}

// Returns the tool's name with its version, such as kwriteconfig6, preferring 6 to 5, or an empty
// string when neither is installed.
QString kdeTool(const QString &stem)
{
    for (const QString &version : {QStringLiteral("6"), QStringLiteral("5")}) {
        if (!QStandardPaths::findExecutable(stem + version).isEmpty())
            return stem + version;
    }
    return QString();
}

} // namespace

// The order of the list decides, not the order of the tests: "ubuntu:GNOME" skips the unknown
// first name and gives Gnome. Names are compared in upper case, so "X-Cinnamon" matches too.
DesktopEventSounds::Desktop DesktopEventSounds::detect(const QString &currentDesktop)
{
    const QStringList names = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &raw : names) {
        const QString desktop = raw.trimmed().toUpper();
        if (desktop == QLatin1String("GNOME") || desktop == QLatin1String("GNOME-CLASSIC") ||
            desktop == QLatin1String("GNOME-FLASHBACK") || desktop == QLatin1String("UNITY"))
            return Desktop::Gnome;
        if (desktop == QLatin1String("X-CINNAMON") || desktop == QLatin1String("CINNAMON"))
            return Desktop::Cinnamon;
        if (desktop == QLatin1String("MATE"))
            return Desktop::Mate;
        if (desktop == QLatin1String("XFCE"))
            return Desktop::Xfce;
        if (desktop == QLatin1String("KDE"))
            return Desktop::Kde;
    }
    return Desktop::Unknown;
}

// Also the constructor's default argument, so the variable is read each time an object is made
// without a desktop.
DesktopEventSounds::Desktop DesktopEventSounds::runningDesktop()
{
    return detect(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
}

QString DesktopEventSounds::name(Desktop desktop)
{
    switch (desktop) {
    case Desktop::Gnome:
        return QStringLiteral("GNOME");
    case Desktop::Cinnamon:
        return QStringLiteral("Cinnamon");
    case Desktop::Mate:
        return QStringLiteral("MATE");
    case Desktop::Xfce:
        return QStringLiteral("Xfce");
    case Desktop::Kde:
        return QStringLiteral("KDE Plasma");
    case Desktop::Unknown:
        break;
    }
    return QStringLiteral("未知桌面");
}

DesktopEventSounds::DesktopEventSounds(Desktop desktop) : m_desktop(desktop) {}

QString DesktopEventSounds::unsupportedText() const
{
    return unsupported().shown();
}

// Quotes the variable as it stands now, so the user sees the name that was not recognised; an
// unset or empty variable is shown as unknown.
Phrase DesktopEventSounds::unsupported() const
{
    const QString current = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    return Phrase::translate(
               "DesktopEventSounds",
               "本机的桌面（%1）不是本系统认识的桌面（GNOME、Cinnamon、"
               "MATE、Xfce、KDE Plasma），无法关闭它的操作声，请在桌面的声音设置里关闭。")
        .arg(current.isEmpty() ? Phrase::translate("DesktopEventSounds", "未知")
                               : Phrase::plain(current));
}

Phrase DesktopEventSounds::shownName() const
{
    return m_desktop == Desktop::Unknown ? Phrase::translate("DesktopEventSounds", "未知桌面")
                                         : Phrase::plain(name(m_desktop));
}

// For an unknown desktop no tool is run, and the Outcome carries the same explanation as the tool
// tip, wrapped by failed.
DesktopEventSounds::Outcome DesktopEventSounds::switchOff() const
{
    switch (m_desktop) {
    case Desktop::Gnome:
        return switchOffGSettings(QStringLiteral("org.gnome.desktop.sound"));
    case Desktop::Cinnamon:
        return switchOffGSettings(QStringLiteral("org.cinnamon.desktop.sound"));
    case Desktop::Mate:
        return switchOffGSettings(QStringLiteral("org.mate.sound"));
    case Desktop::Xfce:
        return switchOffXfce();
    case Desktop::Kde:
        return switchOffKde();
    case Desktop::Unknown:
        break;
    }
    return failed(unsupported());
}

// gsettings writes through the desktop's settings service; without it (no
// session bus) the write is lost with only a warning, so a fresh gsettings
// reads the value back.
DesktopEventSounds::Outcome DesktopEventSounds::switchOffGSettings(const QString &schema) const
{
    const QString tool = QStringLiteral("gsettings");
    const ToolRun set =
        runTool(tool, {QStringLiteral("set"), schema, EventSoundsKey, QStringLiteral("false")});
    if (!set.ok)
        return failed(set.error);
    const ToolRun get = runTool(tool, {QStringLiteral("get"), schema, EventSoundsKey});
    if (!get.ok)
        return failed(get.error);
    // runTool has trimmed the final newline, so the bare word can be compared exactly.
    if (get.output != QLatin1String("false"))
        return failed(notTakenEffect(set.warnings));
    return done();
}

DesktopEventSounds::Outcome DesktopEventSounds::switchOffXfce() const
{
    const QString tool = QStringLiteral("xfconf-query");
    const QStringList property{QStringLiteral("-c"), QStringLiteral("xsettings"),
                               QStringLiteral("-p"), QStringLiteral("/Net/EnableEventSounds")};
    // -n creates the property when it does not exist yet, and a new property needs its type from
    // -t; without them the write would fail on a desktop where this was never set.
    const ToolRun set =
        runTool(tool, property + QStringList{QStringLiteral("-n"), QStringLiteral("-t"),
                                             QStringLiteral("bool"), QStringLiteral("-s"),
                                             QStringLiteral("false")});
    if (!set.ok)
        return failed(set.error);
    const ToolRun get = runTool(tool, property);
    if (!get.ok)
        return failed(get.error);
    if (get.output != QLatin1String("false"))
        return failed(notTakenEffect(set.warnings));
    return done();
}

DesktopEventSounds::Outcome DesktopEventSounds::switchOffKde() const
{
    // Shared by writer and reader, so that the value read back is surely the key that was written.
    const QStringList where{QStringLiteral("--file"),  QStringLiteral("kdeglobals"),
                            QStringLiteral("--group"), QStringLiteral("Sounds"),
                            QStringLiteral("--key"),   QStringLiteral("Enable")};
    const QString writer = kdeTool(QStringLiteral("kwriteconfig"));
    const QString reader = kdeTool(QStringLiteral("kreadconfig"));
    // Both tools are required, since a write without a reader could not be confirmed. Each is
    // looked up by itself, so their versions may differ.
    if (!writer.isEmpty() && !reader.isEmpty()) {
        const ToolRun set =
            runTool(writer, where + QStringList{QStringLiteral("--type"), QStringLiteral("bool"),
                                                QStringLiteral("false")});
        if (!set.ok)
            return failed(set.error);
        const ToolRun get = runTool(reader, where);
        if (!get.ok)
            return failed(get.error);
        return get.output == QLatin1String("false") ? done() : failed(notTakenEffect(set.warnings));
    }
    // Without KDE's tools: the same key written into the file itself.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/kdeglobals");
    // Stays empty when there is no file yet; withKeys then yields just the section and its key. An
    // existing file that cannot be opened ends the attempt instead, because writing from an empty
    // text would lose the user's other settings.
    QByteArray text;
    QFile existing(path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            return failed(Phrase::translate("DesktopEventSounds", "无法读取 %1：%2")
                              .arg(path)
                              .arg(existing.errorString()));
        text = existing.readAll();
    }
    const QByteArray changed = IniSection::withKeys(text, "Sounds", {{"Enable", "false"}});
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return failed(Phrase::translate("DesktopEventSounds", "无法创建 %1 的文件夹").arg(path));
    if (const WholeFile::Result result = WholeFile::write(path, changed); !result.ok)
        return failed(Phrase::translate("DesktopEventSounds", "无法写入 %1：%2")
                          .arg(path)
                          .arg(result.reason));
    return done();
}

DesktopEventSounds::Outcome DesktopEventSounds::done() const
{
    return {
        true,
        Phrase::translate("DesktopEventSounds", "已关闭桌面（%1）的系统操作声").arg(shownName())};
}

// The reason becomes the tail of a full sentence naming the desktop, so callers pass only the
// cause.
DesktopEventSounds::Outcome DesktopEventSounds::failed(const Phrase &reason) const
{
    return {false, Phrase::translate("DesktopEventSounds", "无法关闭桌面（%1）的系统操作声：%2")
                       .arg(shownName())
                       .arg(reason)};
}
