#pragma once

#include <QDate>
#include <QObject>
#include <QString>

class Clock;

// Today's log: lines of "time of day, message, CR LF", kept in memory and
// emptied at start and at every date change (the log window shows them).
//
// Once keepFiles() is called, every line also goes, as it is written, to the
// day's file log/YYYY-MM-DD.log in the program folder (UTF-8, appended) and
// to standard error, so yesterday can still be read and a service's journal
// has it. A log folder that cannot be written costs one line on standard
// error; the program runs on.
class SystemLog final : public QObject
{
    Q_OBJECT
public:
    static constexpr int DaysKept = 90;

    explicit SystemLog(Clock *clock, QObject *parent = nullptr);

    // Writes lines to programFolder/log from now on, and removes the files of
    // days more than DaysKept days before today.
    void keepFiles(const QString &programFolder);
    QString logFolder() const { return m_folder; }
    // The file of date's lines.
    QString fileFor(const QDate &date) const;

    // Appends the time of day (H:mm:ss), message and CR LF. The message carries
    // its own separator ("：" or ":").
    void addLine(const QString &message);
    // A change an operator made to what rings, so a day can be explained
    // afterwards: "：计划管理：启用计划“早上”"; who is the window that made it.
    void addChange(const QString &who, const QString &what);
    // Appends message and CR LF with no time in front.
    void addUntimedLine(const QString &message);
    void clear();

    QString text() const { return m_text; }

Q_SIGNALS:
    void changed();

private:
    void writeThrough(const QString &line);
    void removeOldFiles();
    void folderFailed(const QString &reason);

    Clock *m_clock;
    QString m_text;
    QString m_folder;            // empty: memory only
    bool m_folderFailed = false; // told once on standard error
};
