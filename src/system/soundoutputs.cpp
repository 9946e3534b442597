/*
 * Checks a zone's output according to its kind; each sink check makes its own short-lived
 * connection to the sound server.
 */
#include "soundoutputs.h"

#include "system/pulsemixer.h"

#include <QFile>

#include <sys/stat.h>

QString SoundOutputs::problem(const Zone &zone)
{
    switch (zone.kind()) {
    case Zone::Kind::DefaultOutput:
        return {};
    case Zone::Kind::Sink: {
        PulseMixer sink(TimeoutMs, zone.sink().toUtf8());
        if (sink.open() == 0)
            return {};
        return QStringLiteral("声音输出 %1 不存在").arg(zone.sink());
    }
    case Zone::Kind::Snapcast: {
        struct stat info
        {};
        // stat() follows symbolic links, and a plain file at that path does not count as the pipe.
        if (::stat(QFile::encodeName(zone.fifo()).constData(), &info) == 0 &&
            S_ISFIFO(info.st_mode))
            return {};
        return QStringLiteral("Snapcast管道 %1 不存在（snapserver没有运行？）").arg(zone.fifo());
    }
    }
    return {};
}
