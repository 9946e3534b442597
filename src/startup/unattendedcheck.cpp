/*
 * Works out whether the computer can start, log in and ring with nobody present, and reports it as
 * lines with a result, a detail and, on failure, a remedy. run() gathers the lines in a fixed
 * order; each check opens the settings or database it needs itself, so none depends on an earlier
 * one. What files cannot tell, such as the sound output, is asked through functions in the
 * environment, and an unset function gives a failed line. allReady() and text() then work on the
 * finished list.
 */
#include "unattendedcheck.h"

#include "common/threadpriority.h"
#include "common/timeofday.h"
#include "data/database.h"
#include "playback/belltable.h"
#include "playback/playtarget.h"
#include "scheduler/schoolcalendar.h"
#include "scheduler/wakeplanner.h"
#include "settings/inifile.h"
#include "settings/zonetable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <optional>

namespace {

const QString Section = QStringLiteral("cs");

// Drops the remedy from a line that passes, so the checks can hand over their advice without a
// condition.
UnattendedCheck::Line line(bool ok, const QString &item, const QString &detail,
                           const QString &fix = QString())
{
    return {ok, item, detail, ok ? QString() : fix};
}

QString dayText(const QDateTime &at)
{
    return at.toString(QCoreApplication::translate("UnattendedCheck", "yyyy年M月d日 H:mm"));
}

bool folderWritable(const QString &folder)
{
    // Tests by doing: the folder is created when missing and stays, while the probe file is
    // removed when the QTemporaryFile is destroyed. Permission bits alone would not show, for
    // example, a read-only file system.
    if (!QDir().mkpath(folder))
        return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-test-XXXXXX")));
    return probe.open();
}

QString currentPlan(IniFile &settings)
{
    return settings.readValues(QStringLiteral("当前计划"), {QStringLiteral("name")}).value(0);
}

} // namespace

UnattendedCheck::UnattendedCheck(Environment environment) : m_env(std::move(environment)) {}

QList<UnattendedCheck::Line> UnattendedCheck::run() const
{
    // This is also the order shown. zones() adds one line for each configured zone, possibly none,
    // so the lines after it have no fixed position in the list.
    QList<Line> lines = {autostart(), autologon(), wake(), sound()};
    lines += zones();
    return lines + QList<Line>{rights(), dataFile(), logFolder(), targets(), nextBell()};
}

bool UnattendedCheck::allReady(const QList<Line> &lines)
{
    // An empty list counts as ready.
    for (const Line &l : lines) {
        if (!l.ok)
            return false;
    }
    return true;
}

QString UnattendedCheck::text(const QList<Line> &lines)
{
    QString out;
    for (const Line &l : lines) {
        out += (l.ok ? QStringLiteral("✔ ") : QStringLiteral("✘ ")) + l.item + tr("：") + l.detail;
        if (!l.ok && !l.fix.isEmpty())
            out += tr("  解决：") + l.fix;
        out += QLatin1Char('\n');
    }
    return out;
}

QDateTime UnattendedCheck::wakeAlarm(const QString &root)
{
    // This path and the one of adjtime have no leading slash on purpose: QDir::filePath() returns
    // an absolute path unchanged, and root would be ignored.
    QFile file(QDir(root).filePath(QStringLiteral("sys/class/rtc/rtc0/wakealarm")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool ok = false;
    const qint64 value = file.readAll().trimmed().toLongLong(&ok);
    // With no alarm set the file is empty, so the conversion fails and the result is an invalid
    // time, which wake() reports as not set.
    if (!ok || value <= 0)
        return {};
    QFile adjtime(QDir(root).filePath(QStringLiteral("etc/adjtime")));
    bool local = false;
    if (adjtime.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = adjtime.readAll().split('\n');
        // The third line of adjtime says UTC or LOCAL; a missing or shorter file counts as UTC.
        local = lines.size() >= 3 && lines.at(2).trimmed() == "LOCAL";
    }
    if (!local)
        return QDateTime::fromSecsSinceEpoch(value);
    // A clock in local time: the value is the wall time counted as if it were UTC.
    const QDateTime wall = QDateTime::fromSecsSinceEpoch(value, Qt::UTC);
    // Takes the same date and time as local: on a PC at UTC+8, a value that reads 06:30 in UTC
    // means 06:30 here, not 14:30.
    return QDateTime(wall.date(), wall.time());
}

UnattendedCheck::Line UnattendedCheck::autostart() const
{
    IniFile settings(QDir(m_env.programFolder).filePath(QStringLiteral("bell.ini")));
    const bool wanted =
        IniFile::readsAsOne(settings.readValues(Section, {QStringLiteral("auto")}).value(0));
    // The wish in bell.ini and the entry on disk must both be there; either one alone is reported
    // as not set.
    const bool entry = QFile::exists(m_env.autostartFile);
    return line(wanted && entry, tr("登录时启动"),
                entry && wanted ? tr("已设置（%1）").arg(m_env.autostartFile) : tr("没有设置"),
                tr("在“选项”页勾选“Windows启动时自动运行。”并确定"));
}

UnattendedCheck::Line UnattendedCheck::autologon() const
{
    // The answer is the reason for a failure, so an empty text means that all is well. sound() and
    // zones() read their functions the same way.
    const QString why = m_env.autologon ? m_env.autologon() : tr("无法检查");
    return line(why.isEmpty(), tr("自动登录"),
                why.isEmpty() ? tr("用户 %1 已设置").arg(m_env.user) : why,
                tr("在“选项”页点击自动登录按钮（需要管理员密码）"));
}

UnattendedCheck::Line UnattendedCheck::wake() const
{
    IniFile settings(QDir(m_env.programFolder).filePath(QStringLiteral("bell.ini")));
    // Tested before the alarm: with this option on, advice about a missing alarm would send the
    // operator to the wrong place. The comparison is by text, so "1.0" does not count as on.
    if (settings.readValues(Section, {QStringLiteral("nowake")}).value(0).trimmed() ==
        QLatin1String("1"))
        return line(false, tr("自动开机"), tr("选项“不自动开机”已勾选"),
                    tr("在“选项”页取消“不自动开机”"));
    const QDateTime at = wakeAlarm(m_env.root);
    if (!at.isValid())
        return line(false, tr("自动开机"), tr("没有设置开机时间"),
                    tr("今天最后一次打铃后会自动设置；请确认已安装软件包 zorvane-bell"
                       "（含辅助程序和 polkit 规则），并在 BIOS 中打开 RTC 唤醒"));
    // An alarm for this very moment counts as past. The validity test has to come before this,
    // since an invalid time cannot be compared sensibly.
    if (at <= m_env.now)
        return line(false, tr("自动开机"), tr("开机时间 %1 已经过去").arg(dayText(at)),
                    tr("今天最后一次打铃后会重新设置"));
    return line(true, tr("自动开机"), tr("已设置：") + dayText(at));
}

UnattendedCheck::Line UnattendedCheck::sound() const
{
    const QString why = m_env.soundOutput ? m_env.soundOutput() : tr("无法检查");
    return line(why.isEmpty(), tr("声音输出"), why.isEmpty() ? tr("有声音输出，没有静音") : why,
                tr("接好音箱或功放，在桌面的声音设置里选择输出设备并取消静音"));
}

// Each zone's output, when the school has zones.
QList<UnattendedCheck::Line> UnattendedCheck::zones() const
{
    IniFile settings(QDir(m_env.programFolder).filePath(QStringLiteral("bell.ini")));
    QList<Line> lines;
    for (const Zone &zone : ZoneTable::read(settings).configured()) {
        const QString output = zone.output.isEmpty() ? tr("默认输出") : zone.output;
        const QString why = m_env.zoneOutput ? m_env.zoneOutput(zone) : tr("无法检查");
        const QString fix = zone.kind() == Zone::Kind::Snapcast
                                ? tr("在本机启动 snapserver，并让它的管道源（pipe）就是这个路径")
                                : tr("接好该区域的声卡或音箱，或在设置的“区域”里改正它的声音输出");
        lines << line(why.isEmpty(), tr("区域“%1”").arg(zone.name),
                      why.isEmpty() ? output : output + tr("：") + why, fix);
    }
    return lines;
}

UnattendedCheck::Line UnattendedCheck::rights() const
{
    // The other way round from autologon() and sound(): here the text names the right obtained,
    // and an empty one means there is none.
    const QString level = m_env.timelyRights ? m_env.timelyRights() : QString();
    // arg() replaces only a % followed by a number, so the %s meant for printf stays in the
    // command.
    return line(!level.isEmpty(), tr("及时打铃的权限"),
                level.isEmpty() ? tr("不能提高打铃线程的优先级") : level,
                tr("安装并启动 rtkit（RealtimeKit，桌面的声音服务一般已带），然后重新启动本程序；"
                   "或执行 printf '%s\\n' \"$USER - rtprio %1\" \"$USER - nice %2\" | sudo tee "
                   "/etc/security/limits.d/zorvane-bell.conf，然后重新登录")
                    .arg(ThreadPriority::PlaybackRealTimePriority)
                    .arg(ThreadPriority::RaisedNice));
}

UnattendedCheck::Line UnattendedCheck::dataFile() const
{
    const QString path = QDir(m_env.programFolder).filePath(QStringLiteral("data.dat"));
    const QFileInfo info(path);
    QFile file(path);
    // exists() must come first, because opening for ReadWrite creates a missing file. Opening does
    // not truncate the file, and nothing is written to it.
    const bool ok = info.exists() && file.open(QIODevice::ReadWrite);
    return line(ok, tr("数据文件"),
                ok ? path + tr(" 可以读写")
                   : (info.exists() ? path + tr(" 不能读写") : path + tr(" 不存在")),
                tr("让当前用户可以读写该文件和它所在的文件夹（chown/chmod）"));
}

UnattendedCheck::Line UnattendedCheck::logFolder() const
{
    const QString folder = QDir(m_env.programFolder).filePath(QStringLiteral("log"));
    const bool ok = folderWritable(folder);
    return line(ok, tr("日志文件夹"), folder + (ok ? tr(" 可以写入") : tr(" 不能写入")),
                tr("让当前用户可以写该文件夹（chown/chmod）"));
}

UnattendedCheck::Line UnattendedCheck::targets() const
{
    IniFile settings(QDir(m_env.programFolder).filePath(QStringLiteral("bell.ini")));
    QStringList missing;
    QStringList keys;
    for (int n = 1; n <= BellTable::Count; ++n)
        keys << BellTable::key(n);
    const QStringList bells = settings.readValues(QStringLiteral("music"), keys);
    // A blank entry is a bell without a file and is not reported as missing.
    for (const QString &bell : bells) {
        if (!bell.trimmed().isEmpty() && PlayTarget::parse(bell).kind == PlayTarget::Missing)
            missing << bell;
    }
    const QString data = QDir(m_env.programFolder).filePath(QStringLiteral("data.dat"));
    Database database(data);
    // When the database cannot be opened, only the bell files are judged here; dataFile() has its
    // own line for the data file.
    if (QFileInfo(data).isFile() && database.open()) {
        const DayRun run = SchoolCalendar::read(database).dayOf(m_env.now.date());
        if (run.kind != DayRun::Kind::Holiday) {
            // The weekday comes from the school calendar's answer, not from the date itself, and
            // on a holiday no records are looked up.
            for (const ScheduleRecord &record :
                 database.weekdayRecords(currentPlan(settings), run.weekday)) {
                if (BellTable::number(record.playname) > 0)
                    continue; // a bell: its file is checked above
                if (PlayTarget::parse(record.playname).kind == PlayTarget::Missing)
                    missing << record.playname;
            }
        }
    }
    // Several bells or records may use the same file, which is then named once.
    missing.removeDuplicates();
    return line(missing.isEmpty(), tr("铃声文件和今天的播放目标"),
                missing.isEmpty() ? tr("都在") : tr("找不到：") + missing.join(tr("、")),
                tr("在“铃声设置”页和计划里改正这些路径，或把文件放回原处"));
}

// Looks through the rest of today first and asks WakePlanner only when nothing is left today or
// today is a holiday.
UnattendedCheck::Line UnattendedCheck::nextBell() const
{
    IniFile settings(QDir(m_env.programFolder).filePath(QStringLiteral("bell.ini")));
    const QString data = QDir(m_env.programFolder).filePath(QStringLiteral("data.dat"));
    Database database(data);
    // A check makes nothing: a missing data.dat is not created here.
    if (!QFileInfo(data).isFile() || !database.open())
        return line(false, tr("下一次打铃"), tr("无法读取数据文件"), tr("见“数据文件”一行"));
    const QString plan = currentPlan(settings);
    const DayRun today = SchoolCalendar::read(database).dayOf(m_env.now.date());
    if (today.kind != DayRun::Kind::Holiday) {
        std::optional<QTime> next;
        for (const ScheduleRecord &record : database.weekdayRecords(plan, today.weekday)) {
            const int seconds = TimeOfDay::secondsOf(record.playtime);
            const QTime at = QTime(0, 0).addSecs(seconds);
            // Negative seconds must be dropped, since QTime wraps at midnight: -60 would become
            // 23:59 and pass for a bell still to come. The records need no order, as the earliest
            // later time is kept: at 10:00, times of 08:00, 14:00 and 11:30 set next to 14:00,
            // then 11:30. A bell at exactly the current time is not the next one.
            if (seconds >= 0 && at > m_env.now.time() && (!next || at < *next))
                next = at;
        }
        if (next)
            return line(true, tr("下一次打铃"), dayText(QDateTime(m_env.now.date(), *next)));
    }
    const WakePlanner::Plan coming = WakePlanner::forPlan(database, plan, m_env.now, 0);
    // The planner's reason serves as the translation key in its own context. The temporary UTF-8
    // bytes live until the whole expression ends, so the pointer stays valid during translate().
    if (!coming.armed)
        return line(false, tr("下一次打铃"),
                    // The log keeps the planner's Chinese; the window shows its language.
                    QCoreApplication::translate("WakePlanner", coming.reason.toUtf8().constData()),
                    tr("在计划管理里选一个当前计划并加入打铃记录"));
    return line(true, tr("下一次打铃"), dayText(coming.firstBell));
}
