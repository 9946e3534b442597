// How late in its start second the real program makes a bell audible: the
// program runs on a program folder whose current plan rings a short tone every
// two seconds, and the null sink's recording gives each tone's first audible
// moment, as milliseconds after the beginning of its second.
// Needs a PulseAudio server: eval "$(scripts/sound-env.sh start)".
//
// The conditions of a school's PC:
//   --format wav|mp3|wma|mid     the bells' kind of file
//   --step 32 --items 6          30 s of silence before each bell; with a server
//   --source test_sink.monitor   started by sound-env.sh --suspend-on-idle 5, an
//                                output that sleeps between bells
//   ZORVANE_PREPARE_AHEAD=0      the program without preparing items ahead
// A normal user: run it under `prlimit --rtprio=0 --nice=0 setpriv
// --inh-caps=-sys_nice --bounding-set=-sys_nice`; a busy machine: two busy
// loops beside it.
#include "belldayfolder.h"
#include "soundrecorder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <cstdio>

#include <unistd.h>

namespace {

constexpr int LeadSeconds = 12;
constexpr int ToneMs = 400;
constexpr double Audible = -40;

// CPU time of a process, all its threads, in seconds.
double cpuSecondsOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) /
           double(::sysconf(_SC_CLK_TCK));
}

// What the program cost over the bells: its CPU time against the time they
// took, and its peak and present memory.
void reportCost(qint64 pid, qint64 sinceMs, double cpuBefore)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return;
    const double cpuSeconds = cpuSecondsOf(pid) - cpuBefore;
    const double wallSeconds = double(SoundRecorder::nowMs() - sinceMs) / 1000;
    QByteArray peak, resident;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            peak = line.mid(6).trimmed();
        else if (line.startsWith("VmRSS:"))
            resident = line.mid(6).trimmed();
    }
    std::printf("program: %.2f s CPU over %.0f s (%.2f %%), peak RSS %s, RSS now %s\n", cpuSeconds,
                wallSeconds, 100 * cpuSeconds / wallSeconds, peak.constData(),
                resident.constData());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({
        {"format", "wav, mp3, wma or mid", "format", "wav"},
        {"items", "bells rung", "count", "24"},
        {"step", "seconds from one bell to the next", "seconds", "2"},
        {"source", "what is recorded", "source", "@DEFAULT_MONITOR@"},
    });
    parser.process(application);
    const int Items = parser.value("items").toInt();
    const int StepSeconds = parser.value("step").toInt();
    if (BellDayFolder::executable().isEmpty()) {
        std::fprintf(stderr, "BELL_EXECUTABLE does not name the built program\n");
        return 1;
    }
    SoundRecorder recorder(parser.value("source"));
    if (!recorder.start() || !recorder.waitForData()) {
        std::fprintf(stderr, "%s\n", qPrintable(SoundRecorder::skipMessage()));
        return 1;
    }
    BellDayFolder folder;
    folder.setFormat(parser.value("format"));
    const QList<QTime> times = BellDayFolder::startTimes(Items, LeadSeconds, StepSeconds);
    if (times.last() < times.first()) {
        std::fprintf(stderr, "the bells would run past midnight; start again in a minute\n");
        return 1;
    }
    if (!folder.writeDay(QStringLiteral("基准"), times, ToneMs)) {
        std::fprintf(stderr, "%s\n", qPrintable(folder.errorString()));
        return 1;
    }
    const auto program = folder.launch();
    if (!program->waitForStarted() || !folder.waitForStartUp() ||
        QTime::currentTime() >= times.first()) {
        std::fprintf(stderr, "the program did not start in time\n");
        return 1;
    }

    const qint64 programStart = SoundRecorder::nowMs();
    const double cpuBefore = cpuSecondsOf(program->processId());
    const qint64 now = SoundRecorder::nowMs();
    const QDateTime wallNow = recorder.wallClockAt(now);
    QList<double> latencies;
    QList<qint64> lengths; // of each tone as heard: a lost opening shows
    int outside = 0;
    for (const QTime &time : times) {
        const QDateTime second(wallNow.date(), time);
        const qint64 secondMs = now + wallNow.msecsTo(second);
        // From a second before: the previous tone has ended by then.
        const qint64 wait = std::max<qint64>(0, secondMs - SoundRecorder::nowMs()) + 3000;
        const qint64 onset = recorder.waitForSound(Audible, secondMs - 1000, int(wait));
        if (onset == SoundRecorder::Never) {
            ++outside;
            std::printf("%s  not heard\n", qPrintable(time.toString()));
            continue;
        }
        const qint64 late = second.msecsTo(recorder.wallClockAt(onset));
        recorder.waitUntilRecorded(onset + ToneMs + 300);
        // Counted in samples, with short gaps closed: a recorder thread held
        // up by the machine must not split a tone or squeeze its opening.
        const auto heard = recorder.segments(onset - 5, onset + ToneMs + 300, Audible, 150);
        const qint64 length = heard.isEmpty() ? 0 : qRound64(heard.first().soundMs);
        lengths.append(length);
        std::printf("%s  %+lld ms, heard %lld ms\n", qPrintable(time.toString()),
                    static_cast<long long>(late), static_cast<long long>(length));
        if (late < 0 || late >= 1000)
            ++outside;
        latencies.append(double(late));
    }
    reportCost(program->processId(), programStart, cpuBefore);
    program->kill();
    program->waitForFinished(10000);

    std::sort(latencies.begin(), latencies.end());
    std::printf("bells rung: %d, heard: %lld, outside their second: %d\n", Items,
                static_cast<long long>(latencies.size()), outside);
    if (!latencies.isEmpty())
        std::printf("audible after the start of its second: median %.0f ms, worst %.0f ms, "
                    "best %.0f ms\n",
                    latencies.at(latencies.size() / 2), latencies.constLast(),
                    latencies.constFirst());
    if (!lengths.isEmpty())
        std::printf("each tone of %d ms heard for at least %lld ms\n", ToneMs,
                    static_cast<long long>(*std::min_element(lengths.cbegin(), lengths.cend())));
    return outside == 0 ? 0 : 2;
}
