#include "systemlog.h"

#include "clock.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString FileDateFormat = QStringLiteral("yyyy-MM-dd");

void toStandardError(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// Appends bytes to path whole or not at all: what a full disk let through of
// them is cut off again, so the file never ends in a torn line.
bool appendWhole(const QString &path, const QByteArray &bytes, QString &reason)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat before
    {};
    const bool sized = ::fstat(fd, &before) == 0;
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    int error = 0;
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            error = written < 0 ? errno : ENOSPC;
            break;
        }
        data += written;
        left -= written;
    }
    if (error != 0 && sized && ::ftruncate(fd, before.st_size) != 0) {
        // Cutting needs no new space and fails only on a broken file system.
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        reason = QString::fromLocal8Bit(std::strerror(error));
    return error == 0;
}

} // namespace

SystemLog::SystemLog(Clock *clock, QObject *parent) : QObject(parent), m_clock(clock) {}

void SystemLog::keepFiles(const QString &programFolder)
{
    m_folder = QDir(programFolder).filePath(QStringLiteral("log"));
    m_folderFailed = false;
    if (!QDir().mkpath(m_folder)) {
        folderFailed(QString::fromLocal8Bit(std::strerror(errno)));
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
    m_text += message + QStringLiteral("\r\n");
    writeThrough(message);
    Q_EMIT changed();
}

void SystemLog::clear()
{
    m_text.clear();
    // The emptied log (a new day, the window's start) still says what holds.
    if (m_folderFailed)
        m_text += m_folderNote;
    Q_EMIT changed();
}

void SystemLog::writeThrough(const QString &line)
{
    if (m_folder.isEmpty())
        return;
    toStandardError(line);
    const QString path = fileFor(m_clock->currentDate());
    if (m_pending.isEmpty() || m_pending.last().path != path)
        m_pending.append({path, {}});
    m_pending.last().bytes += line.toUtf8() + '\n';
    writePending();
}

// Lines the file could not take wait here, oldest first, and go out with the
// next line that can be written. A disk that stays full costs memory only up
// to MaxPendingBytes: past it the oldest lines are dropped.
void SystemLog::writePending()
{
    while (!m_pending.isEmpty()) {
        Pending &first = m_pending.first();
        QString reason;
        if (!appendWhole(first.path, first.bytes, reason)) {
            // The folder may have gone since the start: make it again.
            if (QDir(m_folder).exists() || !QDir().mkpath(m_folder) ||
                !appendWhole(first.path, first.bytes, reason)) {
                folderFailed(reason);
                dropOverflow();
                return;
            }
        }
        m_pending.removeFirst();
    }
    m_folderFailed = false;
}

void SystemLog::dropOverflow()
{
    qsizetype total = 0;
    for (const Pending &pending : std::as_const(m_pending))
        total += pending.bytes.size();
    while (total > MaxPendingBytes && !m_pending.isEmpty()) {
        QByteArray &bytes = m_pending.first().bytes;
        const qsizetype lineEnd = bytes.indexOf('\n');
        const qsizetype cut = lineEnd < 0 ? bytes.size() : lineEnd + 1;
        bytes.remove(0, cut);
        total -= cut;
        if (bytes.isEmpty())
            m_pending.removeFirst();
    }
}

// Files named after a day more than DaysKept days ago; other files are not ours.
void SystemLog::removeOldFiles()
{
    static const QRegularExpression name(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}\\.log$"));
    const QDate oldestKept = m_clock->currentDate().addDays(-(DaysKept - 1));
    const QStringList files = QDir(m_folder).entryList({QStringLiteral("*.log")}, QDir::Files);
    for (const QString &file : files) {
        if (!name.match(file).hasMatch())
            continue;
        const QDate day = QDate::fromString(file.left(10), FileDateFormat);
        if (day.isValid() && day < oldestKept && !QFile::remove(QDir(m_folder).filePath(file)))
            toStandardError(QStringLiteral("无法删除旧日志文件 %1").arg(file));
    }
}

// Said once until the file can be written again: on standard error and in
// the window's log, where the operator sees it.
void SystemLog::folderFailed(const QString &reason)
{
    if (m_folderFailed)
        return;
    m_folderFailed = true;
    const QString text =
        QStringLiteral("日志文件夹“%1”无法写入（%2），日志先保留在内存中，可以写入时补写。")
            .arg(QDir::toNativeSeparators(m_folder), reason);
    toStandardError(text);
    m_folderNote = m_clock->currentTime().toString(QStringLiteral("H:mm:ss")) +
                   QStringLiteral("：") + text + QStringLiteral("\r\n");
    m_text += m_folderNote;
    Q_EMIT changed();
}
