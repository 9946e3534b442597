/*
 * Prepares a temporary program folder and runs the real program on it. writeDay() fills bell.ini
 * and data.dat and makes one sound file per start time, launch() starts the executable with the
 * folder as its home, and waitForStartUp() then watches bell.ini for a key the program adds. The
 * format must be set before writeDay() and the platform before launch(), since they are read
 * there. When writeDay() fails, m_error holds the reason.
 */
#include "belldayfolder.h"

#include "common/systemlog.h"
#include "data/database.h"
#include "data/schedulerecord.h"
#include "scheduler/bellscheduler.h"
#include "settings/inifile.h"
#include "tonefile.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QThread>

BellDayFolder::BellDayFolder() = default;

QString BellDayFolder::executable()
{
    // An unset variable gives an empty name, which is not executable, so callers get "" in that
    // case too.
    const QString program = qEnvironmentVariable("BELL_EXECUTABLE");
    return QFileInfo(program).isExecutable() ? program : QString();
}

QList<QTime> BellDayFolder::startTimes(int count, int leadSeconds, int stepSeconds)
{
    const QTime now = QTime::currentTime();
    // Drops the milliseconds, so the first time can be up to a second nearer than leadSeconds: at
    // 10:00:00.700 a lead of 5 gives 10:00:05, 4.3 seconds away.
    const QTime first = QTime(now.hour(), now.minute(), now.second()).addSecs(leadSeconds);
    QList<QTime> times;
    for (int i = 0; i < count; ++i)
        times.append(first.addSecs(i * stepSeconds));
    return times;
}

bool BellDayFolder::writeDay(const QString &plan, const QList<QTime> &times, int toneMs,
                             double frequencyHz, int weekday)
{
    QDir(path()).mkpath(QStringLiteral("music"));
    IniFile settings(filePath(QStringLiteral("bell.ini")));
    settings.writeini(QStringLiteral("当前计划"), QStringLiteral("name"), plan);

    Database database(filePath(QStringLiteral("data.dat")));
    // The plan is added only if the database opened, and it must exist before the records below
    // name it.
    if (!database.open() || database.addPlan(plan) != Database::Result::Done) {
        m_error = QStringLiteral("data.dat: ") + database.failureMessage() + database.lastError();
        return false;
    }
    const int today = weekday > 0 ? weekday : BellScheduler::weekdayNumber(QDate::currentDate());
    // m_format serves as the file ending here and selects the encoder in writeSource().
    const QString source = filePath(QStringLiteral("music/source.") + m_format);
    if (!writeSource(source, toneMs, frequencyHz))
        return false;
    for (int i = 0; i < times.size(); ++i) {
        const QString tone = filePath(QStringLiteral("music/tone%1.").arg(i + 1) + m_format);
        // Each start time gets its own copy, tone1, tone2 and so on. QFile::copy() does not
        // overwrite, so a second writeDay() with times in the same folder and format stops here.
        if (!QFile::copy(source, tone)) {
            m_error = QStringLiteral("cannot write ") + tone;
            return false;
        }
        ScheduleRecord record;
        record.plan = plan;
        // The hour has no leading zero: ten to eight is stored as 7:50:00.
        record.playtime = times.at(i).toString(QStringLiteral("H:mm:ss"));
        record.playname = tone;
        record.volu = 100;
        record.setPlaysOn(today, true);
        if (database.addRecord(record) != Database::Result::Done) {
            m_error = QStringLiteral("record at ") + record.playtime + QStringLiteral(" refused");
            return false;
        }
    }
    return true;
}

// Writes the tone as WAV first and encodes mp3 and wma from it; "mid" skips the tone and ignores
// frequencyHz. An unknown format matches no branch, leaves written false and is reported like a
// failed write.
bool BellDayFolder::writeSource(const QString &source, int toneMs, double frequencyHz)
{
    // For the format "wav" this is the same path as source, so nothing is left to do once the tone
    // is written.
    const QString wav = filePath(QStringLiteral("music/source.wav"));
    bool written = false;
    if (m_format == QLatin1String("mid"))
        written = ToneFile::writeMidi(source, {81}, toneMs);
    else if (!ToneFile::writeTone(wav, frequencyHz, toneMs))
        written = false;
    else if (m_format == QLatin1String("wav"))
        written = true;
    else if (m_format == QLatin1String("mp3"))
        written = ToneFile::encode(wav, source, QStringLiteral("lamemp3enc ! id3v2mux"));
    else if (m_format == QLatin1String("wma"))
        written = ToneFile::encode(wav, source, QStringLiteral("avenc_wmav2 ! asfmux"));
    if (!written)
        m_error = QStringLiteral("cannot write ") + source;
    return written;
}

std::unique_ptr<QProcess> BellDayFolder::launch(QProcess::ProcessChannelMode errorChannel) const
{
    auto process = std::make_unique<QProcess>();
    // Starts from this process's environment, so that the inserts below change only the variables
    // they name.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), m_platform);
    environment.insert(QStringLiteral("ZORVANE_AUTOANSWER"), QStringLiteral("ok"));
    environment.insert(QStringLiteral("ZORVANE_POWER_DRY_RUN"), QStringLiteral("1"));
    // The sound server the test records from.
    for (const char *name : {"PULSE_SERVER", "XDG_RUNTIME_DIR", "PULSE_STATE_PATH"}) {
        if (qEnvironmentVariableIsSet(name))
            environment.insert(QLatin1String(name), qEnvironmentVariable(name));
    }
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(errorChannel);
    // start() does not wait for the program to be ready; waitForStartUp() does. The caller owns
    // the process, and destroying a QProcess kills a program still running.
    process->start(executable(), {QStringLiteral("--home"), path()});
    return process;
}

bool BellDayFolder::waitForStartUp(int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // Opened afresh on each turn, so a file that is missing, or lacks the key so far, is
        // simply tried again 20 ms later. writeDay() does not write volumecon itself, and the key
        // is plain ASCII, so the bytes can be searched without decoding.
        QFile ini(filePath(QStringLiteral("bell.ini")));
        if (ini.open(QIODevice::ReadOnly) && ini.readAll().contains("volumecon="))
            return true;
        QThread::msleep(20);
    }
    return false;
}
