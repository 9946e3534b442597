#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTime>

#include <memory>

// A program folder for runs of the real program: a bell.ini (GB18030, written
// by the program's own profile writer) naming the current plan, and a data.dat
// whose current plan plays a short generated tone at each start time, on
// today's weekday.
class BellDayFolder final
{
public:
    BellDayFolder();

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // The program under test (BELL_EXECUTABLE), or "" when it is not there.
    static QString executable();
    // Whole seconds of today, leadSeconds from now and stepSeconds apart.
    static QList<QTime> startTimes(int count, int leadSeconds, int stepSeconds);

    // Writes bell.ini and data.dat: plan is current and plays a tone of toneMs
    // at each time, on weekday (1 = Sunday .. 7; 0: today's). False with
    // errorString() when something could not be written.
    bool writeDay(const QString &plan, const QList<QTime> &times, int toneMs = 1000,
                  double frequencyHz = 880, int weekday = 0);
    QString errorString() const { return m_error; }
    // The kind of sound file writeDay() writes: "wav" (the default), "mp3",
    // "wma" (encoded from the tone) or "mid" (a short MIDI note instead).
    void setFormat(const QString &format) { m_format = format; }
    // The Qt platform launch() starts the program on ("offscreen" unless set;
    // "xcb" shows it on the display of DISPLAY).
    void setPlatform(const QString &platform) { m_platform = platform; }

    // Starts the program on this folder, offscreen unless set, with prompts answered, a
    // dry-run power control and the sound server of this process.
    // Its standard error is forwarded to ours unless errorChannel says otherwise.
    std::unique_ptr<QProcess>
    launch(QProcess::ProcessChannelMode errorChannel = QProcess::ForwardedErrorChannel) const;
    // Waits until the program has read its start-up options (bell.ini then
    // holds the master-volume key, read just before today's schedule is built).
    bool waitForStartUp(int timeoutMs = 30000) const;

private:
    bool writeSource(const QString &source, int toneMs, double frequencyHz);

    QTemporaryDir m_dir;
    QString m_error;
    QString m_format = QStringLiteral("wav");
    QString m_platform = QStringLiteral("offscreen");
};
