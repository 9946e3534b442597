// What the real program costs a school's PC on an ordinary day: its CPU over
// a long run with a bell every few minutes, split into the time between bells
// and the moments around each bell (its preparation, the silent stream that
// keeps the output awake, the play), and per thread, so a figure shows where
// it goes. The program runs on a program folder whose current plan rings a
// tone every --step seconds.
// Needs a PulseAudio server: eval "$(scripts/sound-env.sh start)"; with a
// display (Xvfb, a tray host such as trayer) and --platform xcb the window is
// really drawn. scripts/idle-cpu.sh sets all of it up.
//
//   --minutes 25        how long it is measured (after a short settling)
//   --step 300          seconds from one bell to the next
//   --tone-ms 5000      how long each bell sounds
//   --hidden            the program starts in the tray, its window hidden
//   --platform xcb      the Qt platform (offscreen unless given)
//   --lead 60           seconds from the start to the first bell
#include "belldayfolder.h"
#include "settings/inifile.h"
#include "soundrecorder.h"
#include "startup/startupoptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cstdio>

#include <unistd.h>

namespace {

constexpr int SettleSeconds = 30;
// Around a bell: from before its preparation until its silent stream and its
// play have surely ended.
constexpr int BeforeBellSeconds = 8;
constexpr int AfterToneSeconds = 5;

double ticksToSeconds(qint64 ticks)
{
    return double(ticks) / double(::sysconf(_SC_CLK_TCK));
}

// utime + stime of a /proc stat file, in clock ticks; -1 when it is gone.
qint64 cpuTicksOf(const QString &statPath)
{
    QFile stat(statPath);
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

// Nanoseconds a thread ran, as the scheduler counts them (not sampled at
// timer ticks, so short wake-ups are counted as they are); -1 when it is gone.
qint64 runNsOf(const QString &taskPath)
{
    QFile schedstat(taskPath + QStringLiteral("/schedstat"));
    if (!schedstat.open(QIODevice::ReadOnly))
        return -1;
    return schedstat.readAll().split(' ').value(0).toLongLong();
}

QByteArray threadName(const QString &taskPath)
{
    QFile comm(taskPath + QStringLiteral("/comm"));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray("?");
}

QByteArray statusField(qint64 pid, const char *name)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(qstrlen(name)).trimmed();
    }
    return {};
}

enum Part { Between, AroundBell, Parts };

struct ThreadCost
{
    QByteArray name;
    qint64 lastNs = 0;
};

struct NameCost
{
    qint64 ns[Parts] = {0, 0};
    QSet<qint64> threads;
};

class Sampler
{
public:
    explicit Sampler(qint64 pid) : m_pid(pid) { sample(Between); }

    // Adds what was spent since the last sample to part.
    void sample(Part part)
    {
        const qint64 total = cpuTicksOf(QStringLiteral("/proc/%1/stat").arg(m_pid));
        if (total >= 0) {
            if (m_lastTotal >= 0)
                m_total[part] += total - m_lastTotal;
            m_lastTotal = total;
        }
        const QString tasks = QStringLiteral("/proc/%1/task").arg(m_pid);
        for (const QString &entry : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const qint64 tid = entry.toLongLong();
            const QString taskPath = tasks + QLatin1Char('/') + entry;
            const qint64 ns = runNsOf(taskPath);
            if (ns < 0)
                continue;
            auto known = m_threads.find(tid);
            if (known == m_threads.end()) {
                // A thread born since the last sample: all it spent is new,
                // unless this is the first look at the program.
                known = m_threads.insert(tid, {threadName(taskPath), m_started ? 0 : ns});
            }
            NameCost &cost = m_byName[known->name];
            cost.ns[part] += ns - known->lastNs;
            cost.threads.insert(tid);
            known->lastNs = ns;
        }
        m_started = true;
    }

    double seconds(Part part) const { return ticksToSeconds(m_total[part]); }
    const QMap<QByteArray, NameCost> &byName() const { return m_byName; }

private:
    qint64 m_pid;
    bool m_started = false;
    qint64 m_lastTotal = -1;
    qint64 m_total[Parts] = {0, 0};
    QHash<qint64, ThreadCost> m_threads;
    QMap<QByteArray, NameCost> m_byName;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({
        {"minutes", "minutes measured", "minutes", "25"},
        {"step", "seconds from one bell to the next", "seconds", "300"},
        {"tone-ms", "how long each bell sounds", "ms", "5000"},
        {"hidden", "start in the tray, the window hidden"},
        {"platform", "the Qt platform of the program", "name", "offscreen"},
        {"lead", "seconds from the start to the first bell", "seconds", "60"},
    });
    parser.process(application);
    const int measuredSeconds = parser.value("minutes").toInt() * 60;
    const int stepSeconds = qMax(20, parser.value("step").toInt());
    const int toneMs = parser.value("tone-ms").toInt();
    const int leadSeconds = qMax(SettleSeconds, parser.value("lead").toInt());
    if (BellDayFolder::executable().isEmpty()) {
        std::fprintf(stderr, "BELL_EXECUTABLE does not name the built program\n");
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        std::fprintf(stderr, "%s\n", qPrintable(SoundRecorder::skipMessage()));
        return 1;
    }

    BellDayFolder folder;
    folder.setPlatform(parser.value("platform"));
    // Bells go on past the end, so the day never runs out while measured.
    const int bells = qMax(0, SettleSeconds + measuredSeconds - leadSeconds) / stepSeconds + 2;
    const QList<QTime> times = BellDayFolder::startTimes(bells, leadSeconds, stepSeconds);
    if (times.last() < times.first()) {
        std::fprintf(stderr, "the bells would run past midnight\n");
        return 1;
    }
    if (!folder.writeDay(QStringLiteral("基准"), times, toneMs)) {
        std::fprintf(stderr, "%s\n", qPrintable(folder.errorString()));
        return 1;
    }
    if (parser.isSet("hidden")) {
        IniFile settings(folder.filePath(QStringLiteral("bell.ini")));
        settings.writeini(StartupOptions::Section, QStringLiteral("min"), QStringLiteral("1"));
    }
    const auto program = folder.launch();
    if (!program->waitForStarted() || !folder.waitForStartUp()) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    const qint64 pid = program->processId();
    QThread::sleep(SettleSeconds);

    const QDate today = QDate::currentDate();
    auto partAt = [&](const QDateTime &moment) {
        for (const QTime &time : times) {
            const QDateTime bell(today, time);
            const qint64 toBell = moment.secsTo(bell);
            if (toBell <= BeforeBellSeconds && -toBell <= toneMs / 1000 + AfterToneSeconds)
                return AroundBell;
        }
        return Between;
    };
    Sampler sampler(pid);
    const qint64 startMs = SoundRecorder::nowMs();
    const qint64 endMs = startMs + qint64(measuredSeconds) * 1000;
    int bellsMeasured = 0;
    for (const QTime &time : times) {
        const qint64 at = startMs + QDateTime::currentDateTime().msecsTo(QDateTime(today, time));
        if (at > startMs && at + (toneMs / 1000 + AfterToneSeconds) * 1000 < endMs)
            ++bellsMeasured;
    }
    while (SoundRecorder::nowMs() < endMs && program->state() == QProcess::Running) {
        QThread::msleep(1000);
        sampler.sample(partAt(QDateTime::currentDateTime()));
    }
    const double wallSeconds = double(SoundRecorder::nowMs() - startMs) / 1000;
    const QByteArray peak = statusField(pid, "VmHWM:");
    const QByteArray resident = statusField(pid, "VmRSS:");
    program->kill();
    program->waitForFinished(10000);

    const double between = sampler.seconds(Between);
    const double around = sampler.seconds(AroundBell);
    const int aroundSeconds =
        bellsMeasured * (BeforeBellSeconds + toneMs / 1000 + AfterToneSeconds);
    const double betweenSeconds = wallSeconds - aroundSeconds;
    std::printf("window %s, platform %s, a %d ms bell every %d s\n",
                parser.isSet("hidden") ? "hidden in the tray" : "shown",
                qPrintable(parser.value("platform")), toneMs, stepSeconds);
    std::printf("program: %.2f s CPU over %.0f s (%.3f %%), %d bells; peak RSS %s, RSS now %s\n",
                between + around, wallSeconds, 100 * (between + around) / wallSeconds,
                bellsMeasured, peak.constData(), resident.constData());
    if (betweenSeconds > 0)
        std::printf("between bells: %.2f s CPU over %.0f s (%.3f %%)\n", between, betweenSeconds,
                    100 * between / betweenSeconds);
    if (bellsMeasured > 0)
        std::printf("around each bell (%d s before to %d s after its tone): %.3f s CPU\n",
                    BeforeBellSeconds, AfterToneSeconds, around / bellsMeasured);
    // Per thread, as the scheduler counts run time: the totals above are the
    // kernel's CPU time of the process, which also holds threads that ended
    // between two samples.
    std::printf("%-18s %8s %10s %8s\n", "thread", "threads", "between s", "bells s");
    QList<std::pair<QByteArray, NameCost>> rows;
    for (auto it = sampler.byName().cbegin(); it != sampler.byName().cend(); ++it)
        rows.append({it.key(), it.value()});
    std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
        return a.second.ns[Between] + a.second.ns[AroundBell] >
               b.second.ns[Between] + b.second.ns[AroundBell];
    });
    double seen[Parts] = {0, 0};
    for (const auto &[name, cost] : rows) {
        const double spent[Parts] = {double(cost.ns[Between]) / 1e9,
                                     double(cost.ns[AroundBell]) / 1e9};
        seen[Between] += spent[Between];
        seen[AroundBell] += spent[AroundBell];
        if (spent[Between] + spent[AroundBell] < 0.005)
            continue;
        std::printf("%-18s %8lld %10.3f %8.3f\n", name.constData(),
                    static_cast<long long>(cost.threads.size()), spent[Between], spent[AroundBell]);
    }
    // Threads that came and went between two samples (a play's streaming
    // threads, mostly) show only in the program's total.
    std::printf("%-18s %8s %10.3f %8.3f\n", "(all seen)", "", seen[Between], seen[AroundBell]);
    return 0;
}
