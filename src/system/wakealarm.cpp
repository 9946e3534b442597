/*
 * Runs an external helper once per request and turns its exit into an Outcome. set() starts the
 * process and returns; the two signal handlers share the reporting, one for a process that ran and
 * one for a process that never started.
 */
#include "wakealarm.h"

#include "linuxsystemintegration.h"

#include <QProcess>

QStringList WakeAlarm::installedHelper()
{
    return {QStringLiteral("pkexec"), QString::fromLatin1(LinuxSystemIntegration::InstalledHelper)};
}

WakeAlarm::WakeAlarm(QStringList helper, QObject *parent)
    : QObject(parent), m_helper(std::move(helper))
{}

void WakeAlarm::set(const QDateTime &at, const SystemIntegration::Finished &finished)
{
    if (m_helper.isEmpty()) {
        finished({false, Phrase::plain(QStringLiteral("找不到辅助程序"))});
        return;
    }
    auto *process = new QProcess(this);
    // With this as context, the handler is dropped when the object goes, so finished is not called
    // after that.
    connect(process, &QProcess::finished, this,
            [process, finished](int code, QProcess::ExitStatus status) {
                process->deleteLater();
                const QString said = QString::fromUtf8(process->readAllStandardOutput() +
                                                       process->readAllStandardError())
                                         .trimmed();
                // pkexec itself exits with 126 or 127 when the authorization was dismissed or not
                // obtained; other failures show the helper's own output.
                if (status == QProcess::NormalExit && code == 0)
                    finished({true, Phrase::plain(said)});
                else if (status == QProcess::NormalExit && (code == 126 || code == 127))
                    finished({false,
                              Phrase::plain(QStringLiteral("系统没有允许设置开机时间（polkit）"))});
                else
                    finished({false, Phrase::plain(said.isEmpty() ? QStringLiteral("辅助程序失败")
                                                                  : said)});
            });
    connect(
        process, &QProcess::errorOccurred, this, [process, finished](QProcess::ProcessError error) {
            // A crash raises errorOccurred and then finished as well, so reporting it here would
            // call back twice. After FailedToStart no finished signal comes.
            if (error != QProcess::FailedToStart)
                return;
            process->deleteLater();
            finished({false, Phrase::plain(QStringLiteral("无法启动 %1").arg(process->program()))});
        });
    // Seconds since the epoch do not depend on the time zone.
    const QString when =
        at.isValid() ? QString::number(at.toSecsSinceEpoch()) : QStringLiteral("clear");
    // The first entry is the program and the rest are its leading arguments, so pkexec gets the
    // helper's path, "wake" and the time.
    process->start(m_helper.first(), m_helper.mid(1) + QStringList{QStringLiteral("wake"), when});
}
