/*
 * Loads and unloads PulseAudio null sinks by running pactl. load() keeps the module number pactl
 * prints for each name, and remove() needs that number to unload the sink. The destructor removes
 * whatever is still held.
 */
#include "zonesinks.h"

#include <QProcess>

namespace {

constexpr int PactlTimeoutMs = 5000;

// False with *error set when pactl failed; else its output in *output.
bool pactl(const QStringList &arguments, QString *output, QString *error)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    if (!process.waitForFinished(PactlTimeoutMs)) {
        // The second wait lets the killed process end before its QProcess is destroyed.
        process.kill();
        process.waitForFinished();
        *error = QStringLiteral("pactl %1: no answer").arg(arguments.join(QLatin1Char(' ')));
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("pactl %1: %2")
                     .arg(arguments.join(QLatin1Char(' ')),
                          QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return false;
    }
    *output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    return true;
}

} // namespace

ZoneSinks::~ZoneSinks()
{
    // keys() is a copy, so remove() may take entries out of the map during the loop.
    for (const QString &name : m_modules.keys())
        remove(name);
}

bool ZoneSinks::load(const QStringList &names)
{
    for (const QString &name : names) {
        QString module;
        if (!pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                    QStringLiteral("sink_name=") + name, QStringLiteral("rate=44100"),
                    QStringLiteral("channels=2")},
                   &module, &m_error))
            return false;
        // Entered one by one: if a later name fails, the sinks loaded before it are still unloaded
        // at the end.
        m_modules.insert(name, module);
    }
    return true;
}

bool ZoneSinks::remove(const QString &name)
{
    // The name is forgotten even when unloading fails, so a second call returns false without
    // running pactl.
    const QString module = m_modules.take(name);
    QString output;
    return !module.isEmpty() && pactl({QStringLiteral("unload-module"), module}, &output, &m_error);
}
