/*
 * Sorts an output text into default output, sink or Snapcast pipe, and checks such a text for the
 * settings. Everything is derived from the output field at each call, so a changed field takes
 * effect at once. sink(), fifo() and latencyMs() ask kind() first and give an empty text or 0 for
 * the other kinds.
 */
#include "zone.h"

#include <QCoreApplication>

namespace {

// The pipe and the latency of "snapcast:FIFO,LATENCY"; latency -1 when it
// is not a number.
struct SnapcastOutput
{
    QString fifo;
    int latencyMs = Zone::DefaultSnapcastLatencyMs;
};

SnapcastOutput parseSnapcast(const QString &output)
{
    // The caller must have seen the prefix already: its length is cut off without a look at the
    // characters.
    SnapcastOutput parsed;
    const QString rest = output.trimmed().mid(Zone::snapcastPrefix().size()).trimmed();
    // Splitting at the last comma lets a path hold commas: "snapcast:/run/a,b,500" gives /run/a,b
    // and 500.
    const qsizetype comma = rest.lastIndexOf(QLatin1Char(','));
    if (comma < 0) {
        parsed.fifo = rest;
        return parsed;
    }
    parsed.fifo = rest.left(comma).trimmed();
    bool ok = false;
    const int latency = rest.mid(comma + 1).trimmed().toInt(&ok);
    parsed.latencyMs = ok && latency >= 0 ? latency : -1;
    return parsed;
}

} // namespace

Zone::Kind Zone::kind() const
{
    const QString trimmed = output.trimmed();
    if (trimmed.isEmpty())
        return Kind::DefaultOutput;
    if (trimmed.startsWith(snapcastPrefix(), Qt::CaseInsensitive))
        return Kind::Snapcast;
    return Kind::Sink;
}

QString Zone::sink() const
{
    return kind() == Kind::Sink ? output.trimmed() : QString();
}

QString Zone::fifo() const
{
    return kind() == Kind::Snapcast ? parseSnapcast(output).fifo : QString();
}

int Zone::latencyMs() const
{
    // An unreadable latency (-1) becomes 0 here; outputProblem() is what refuses it.
    return kind() == Kind::Snapcast ? qMax(0, parseSnapcast(output).latencyMs) : 0;
}

QString Zone::outputProblem(const QString &output)
{
    const QString trimmed = output.trimmed();
    if (!trimmed.startsWith(snapcastPrefix(), Qt::CaseInsensitive)) {
        if (trimmed.contains(QLatin1Char(' ')))
            return QCoreApplication::translate("Zone", "声音输出的名称不能含空格");
        return {};
    }
    const SnapcastOutput parsed = parseSnapcast(trimmed);
    if (!parsed.fifo.startsWith(QLatin1Char('/')))
        return QCoreApplication::translate("Zone",
                                           "Snapcast输出须写成 snapcast:管道的完整路径,延迟毫秒数");
    if (parsed.latencyMs < 0 || parsed.latencyMs > 10000)
        return QCoreApplication::translate("Zone", "Snapcast的延迟须是0到10000毫秒");
    return {};
}
