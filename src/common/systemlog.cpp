/*
 * Collects log lines in memory and, once keepFiles() has named a folder, copies each one to
 * standard error and to a file named after the clock's current day. addLine() and addChange() both
 * end in addUntimedLine(), which extends the text, writes through and emits changed(). The file is
 * opened anew for each line, so the first line after midnight goes to the new day's file without
 * further steps. Write errors end in folderFailed() and do not reach the caller.
 */
#include "systemlog.h"

#include "clock.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>

namespace {

const QString FileDateFormat = QStringLiteral("yyyy-MM-dd");

void toStandardError(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

SystemLog::SystemLog(Clock *clock, QObject *parent) : QObject(parent), m_clock(clock) {}

void SystemLog::keepFiles(const QString &programFolder)
{
    m_folder = QDir(programFolder).filePath(QStringLiteral("log"));
    m_folderFailed = false;
    if (!QDir().mkpath(m_folder)) {
        // m_folder stays set after this failure, so later lines still try the file and
        // writeThrough() attempts to make the folder again.
        folderFailed(QStringLiteral("无法创建该文件夹"));
        return;
    }
    removeOldFiles();
}

QString SystemLog::fileFor(const QDate &date) const
{
    return QDir(m_folder).filePath(date.toString(FileDateFormat) + QStringLiteral(".log"));
}

void SystemLog::addLine(const QString &message)
{
    addUntimedLine(m_clock->currentTime().toString(QStringLiteral("H:mm:ss")) + message);
}

void SystemLog::addChange(const QString &who, const QString &what)
{
    addLine(QStringLiteral("：") + who + QStringLiteral("：") + what);
}

void SystemLog::addUntimedLine(const QString &message)
{
    // The text in memory ends its lines with CR LF; writeThrough() gets the bare message and adds
    // a single LF.
    m_text += message + QStringLiteral("\r\n");
    writeThrough(message);
    Q_EMIT changed();
}

void SystemLog::clear()
{
    // Only the text in memory goes; lines already in the day's file stay there.
    m_text.clear();
    Q_EMIT changed();
}

void SystemLog::writeThrough(const QString &line)
{
    if (m_folder.isEmpty())
        return;
    toStandardError(line);
    QFile file(fileFor(m_clock->currentDate()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        // The folder may have gone since the start: make it again once.
        if (!QDir().mkpath(m_folder) || !file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            folderFailed(file.errorString());
            return;
        }
    }
    const QByteArray bytes = line.toUtf8() + '\n';
    if (file.write(bytes) != bytes.size())
        folderFailed(file.errorString());
}

// Files named after a day more than DaysKept days ago; other files are not ours.
void SystemLog::removeOldFiles()
{
    static const QRegularExpression name(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}\\.log$"));
    // Today counts as one of the 90 days, so the oldest file kept is 89 days old and one from 90
    // days ago is removed.
    const QDate oldestKept = m_clock->currentDate().addDays(-(DaysKept - 1));
    const QStringList files = QDir(m_folder).entryList({QStringLiteral("*.log")}, QDir::Files);
    for (const QString &file : files) {
        if (!name.match(file).hasMatch())
            continue;
        // The pattern checks digits only: a name with month 13 passes it, gives an invalid date
        // here and is left alone.
        const QDate day = QDate::fromString(file.left(10), FileDateFormat);
        if (day.isValid() && day < oldestKept && !QFile::remove(QDir(m_folder).filePath(file)))
            toStandardError(QStringLiteral("无法删除旧日志文件 %1").arg(file));
    }
}

void SystemLog::folderFailed(const QString &reason)
{
    // A lasting fault would otherwise repeat this message with each log line. keepFiles() resets
    // the flag.
    if (m_folderFailed)
        return;
    m_folderFailed = true;
    toStandardError(
        QStringLiteral("日志文件夹“%1”无法写入（%2），日志只保留在内存中。").arg(m_folder, reason));
}
