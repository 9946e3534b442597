// Start-up cost of the program as the operator meets it: time from process
// start to a shown main window, resident memory once started, and processor
// time used while idling for a minute.
//
// Runs itself twice as a child process on one fresh program folder: a first
// start (ten default bells are synthesised and written) and a second, normal
// start, which then idles. Each child goes through the program's own start-up
// code (BellApplication), under whatever platform the environment names:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/bench_startup
//   QT_QPA_PLATFORM=offscreen build/bench/bench_startup [--idle SECONDS]
#include "app/bellapplication.h"
#include "app/form1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Seconds since this process was started by the kernel (10 ms resolution).
double processAge()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double started = fields.value(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    return uptime.readAll().split(' ').value(0).toDouble() - started;
}

double residentMegabytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Notes when the main window is first exposed on the screen.
class ExposeWatch final : public QObject
{
public:
    QWindow *window = nullptr;
    bool shown = false;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!shown && event->type() == QEvent::Expose && watched == window && window->isExposed()) {
            shown = true;
            QCoreApplication::exit(0);
        }
        return false;
    }
};

int runChild(int argc, char *argv[], int idleSeconds)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zorvane-bell"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setQuitOnLastWindowClosed(false);
    BellApplication::loadTranslations(application);

    BellApplication bell(QApplication::arguments());
    if (!bell.start()) {
        std::fprintf(stderr, "another instance runs in this folder\n");
        return 1;
    }
    ExposeWatch watch;
    watch.window = bell.mainWindow()->windowHandle();
    if (watch.window && !watch.window->isExposed()) {
        watch.window->installEventFilter(&watch);
        QTimer::singleShot(30000, &application, [] { QCoreApplication::exit(0); });
        QApplication::exec();
    }
    const double age = processAge();
    const qint64 mainToShown = sinceMain.elapsed();

    QTimer::singleShot(2000, &application, [] { QCoreApplication::exit(0); });
    QApplication::exec();
    const double rss = residentMegabytes("VmRSS:");
    const double peak = residentMegabytes("VmHWM:");

    double idleCpu = -1;
    if (idleSeconds > 0) {
        const double before = cpuSeconds();
        QTimer::singleShot(idleSeconds * 1000, &application, [] { QCoreApplication::exit(0); });
        QApplication::exec();
        idleCpu = cpuSeconds() - before;
    }
    std::printf("%.0f %lld %.1f %.1f %.3f\n", age * 1000, mainToShown, rss, peak, idleCpu);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    int idleSeconds = 60;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--idle")); at > 0)
        idleSeconds = arguments.value(at + 1).toInt();
    if (arguments.contains(QStringLiteral("--child")))
        return runChild(argc, argv, idleSeconds);

    QCoreApplication application(argc, argv);
    QTemporaryDir home;
    QTextStream out(stdout);
    out << "platform: " << qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default"))
        << ", program folder: " << home.path() << "\n";
    const struct
    {
        const char *label;
        int idle;
    } runs[] = {{"first start (writes the default bells)", 0}, {"normal start", idleSeconds}};
    for (const auto &run : runs) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), QStringLiteral("--home"), home.path(),
                     QStringLiteral("--idle"), QString::number(run.idle)});
        if (!child.waitForFinished((run.idle + 120) * 1000) || child.exitCode() != 0) {
            out << run.label << ": failed\n";
            return 1;
        }
        const QStringList figures =
            QString::fromLatin1(child.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
        out << run.label << ":\n"
            << "  process start to shown main window: " << figures.value(0) << " ms"
            << " (main() to shown: " << figures.value(1) << " ms)\n"
            << "  resident memory after start-up: " << figures.value(2) << " MB (peak "
            << figures.value(3) << " MB)\n";
        if (run.idle > 0) {
            const double cpu = figures.value(4).toDouble();
            out << "  processor time in " << run.idle
                << " idle seconds: " << QString::number(cpu * 1000, 'f', 0) << " ms ("
                << QString::number(100 * cpu / run.idle, 'f', 3) << " % of one core)\n";
        }
        out.flush();
    }
    return 0;
}
