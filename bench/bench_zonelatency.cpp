// How late in its start second the real program makes a bell audible in two
// zones at once: a local zone (a sink of the PC) and a network zone (a
// Snapcast stream the program feeds, played by a client on 127.0.0.1 into a
// sink of its own). The current plan rings a short tone every few seconds in
// every zone; each zone's recording gives each tone's first audible moment,
// as milliseconds after the beginning of its second, and the two onsets'
// difference. Needs a PulseAudio server (eval "$(scripts/sound-env.sh start)")
// and snapserver/snapclient (scripts/deps.sh).
#include "belldayfolder.h"
#include "settings/inifile.h"
#include "settings/zonetable.h"
#include "snapcastrig.h"
#include "soundrecorder.h"
#include "zonesinks.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int LeadSeconds = 12;
constexpr int ToneMs = 400;
constexpr double Audible = -40;
const QString LocalSink = QStringLiteral("bell_bench_local");
const QString NetworkSink = QStringLiteral("bell_bench_network");

// Sorts its own copy, so the caller's ring order stays as it was. An even count gives the upper of
// the two middle values as the median: of 24 rings, the 13th smallest.
void report(const char *what, QList<double> values)
{
    if (values.isEmpty()) {
        std::printf("%s: nothing heard\n", what);
        return;
    }
    std::sort(values.begin(), values.end());
    std::printf("%s: median %.0f ms, worst %.0f ms, best %.0f ms (%lld rings)\n", what,
                values.at(values.size() / 2), values.constLast(), values.constFirst(),
                static_cast<long long>(values.size()));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({
        {"items", "bells rung", "count", "24"},
        {"step", "seconds from one bell to the next", "seconds", "3"},
    });
    parser.process(application);
    const int items = parser.value("items").toInt();
    const int stepSeconds = parser.value("step").toInt();
    if (BellDayFolder::executable().isEmpty() || !SnapcastRig::available()) {
        std::fprintf(stderr, "needs BELL_EXECUTABLE, snapserver and snapclient\n");
        return 1;
    }
    // Order matters: the sinks have to exist before the client plays into one of them and the
    // recorders listen to their monitors.
    ZoneSinks sinks;
    if (!sinks.load({LocalSink, NetworkSink})) {
        std::fprintf(stderr, "%s\n", qPrintable(sinks.errorString()));
        return 1;
    }
    SnapcastRig snapcast;
    if (!snapcast.start({NetworkSink})) {
        std::fprintf(stderr, "%s\n", qPrintable(snapcast.errorString()));
        return 1;
    }
    SoundRecorder local(LocalSink + QStringLiteral(".monitor"));
    SoundRecorder network(NetworkSink + QStringLiteral(".monitor"));
    if (!local.start() || !network.start() || !local.waitForData() || !network.waitForData()) {
        std::fprintf(stderr, "%s\n", qPrintable(SoundRecorder::skipMessage()));
        return 1;
    }

    BellDayFolder folder;
    const QList<QTime> times = BellDayFolder::startTimes(items, LeadSeconds, stepSeconds);
    // QTime holds no date, so a run that wraps past midnight shows as a last time smaller than the
    // first, such as 00:00:40 after 23:59:31. The loop below puts today's date on each time and
    // could not measure such a run.
    if (times.last() < times.first()) {
        std::fprintf(stderr, "the bells would run past midnight; start again in a minute\n");
        return 1;
    }
    if (!folder.writeDay(QStringLiteral("基准"), times, ToneMs)) {
        std::fprintf(stderr, "%s\n", qPrintable(folder.errorString()));
        return 1;
    }
    IniFile settings(folder.filePath(QStringLiteral("bell.ini")));
    // Written after the day and before launch(), so that the program finds both zones when it
    // starts.
    ZoneTable(
        {{QStringLiteral("本地"), LocalSink}, {QStringLiteral("网络"), snapcast.zoneOutput()}})
        .write(settings);
    const auto program = folder.launch();
    if (!program->waitForStarted() || !folder.waitForStartUp() ||
        QTime::currentTime() >= times.first()) {
        std::fprintf(stderr, "the program did not start in time\n");
        return 1;
    }

    QList<double> localLate, networkLate, apart;
    int outside = 0;
    for (const QTime &time : times) {
        const qint64 now = SoundRecorder::nowMs();
        const QDateTime second(QDate::currentDate(), time);
        // Turns the bell's second into the recorder's own millisecond count. With now at 50000 and
        // a wall clock of 08:00:01.200, a bell at 08:00:03 begins at 51800. Each recorder converts
        // with its own clock mapping, so the two results can differ.
        const qint64 localSecond = now + local.wallClockAt(now).msecsTo(second);
        const qint64 networkSecond = now + network.wallClockAt(now).msecsTo(second);
        const qint64 wait = std::max<qint64>(0, localSecond - now) + 3000;
        // Listening from 1 s before the second catches a bell that rings early. At the default
        // step of 3 s, the previous 400 ms tone is over by then unless it came more than 1.6 s
        // late.
        const qint64 heardLocal = local.waitForSound(Audible, localSecond - 1000, int(wait));
        // The local wait has already run up to about the second, so a fixed 3 s is enough here.
        const qint64 heardNetwork = network.waitForSound(Audible, networkSecond - 1000, 3000);
        if (heardLocal == SoundRecorder::Never || heardNetwork == SoundRecorder::Never) {
            // A bell missed in either zone adds nothing to the three lists, so their figures come
            // from the same bells.
            ++outside;
            std::printf("%s  not heard in %s\n", qPrintable(time.toString()),
                        heardLocal == SoundRecorder::Never ? "the local zone" : "the network zone");
            continue;
        }
        const qint64 lateLocal = second.msecsTo(local.wallClockAt(heardLocal));
        const qint64 lateNetwork = second.msecsTo(network.wallClockAt(heardNetwork));
        std::printf("%s  local %+lld ms, network %+lld ms\n", qPrintable(time.toString()),
                    static_cast<long long>(lateLocal), static_cast<long long>(lateNetwork));
        // Counts zones rather than bells: 0 to 999 ms passes, and a bell off in both zones adds
        // two.
        for (qint64 late : {lateLocal, lateNetwork}) {
            if (late < 0 || late >= 1000)
                ++outside;
        }
        localLate << double(lateLocal);
        networkLate << double(lateNetwork);
        apart << double(qAbs(lateNetwork - lateLocal));
    }
    program->kill();
    program->waitForFinished(10000);

    std::printf("bells rung: %d, outside their second: %d\n", items, outside);
    report("local zone, audible after its second began", localLate);
    report("Snapcast zone, audible after its second began", networkLate);
    report("the two zones apart", apart);
    // Exit status 2 means a bell was missed or fell outside its second; 1 is kept for a failed
    // set-up.
    return outside == 0 ? 0 : 2;
}
