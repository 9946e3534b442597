#include "snapcastfeed.h"

#include <QFile>
#include <QLoggingCategory>

#include <chrono>
#include <csignal>
#include <cstring>
#include <map>
#include <memory>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcSnapcastFeed, "bell.player.snapcast", QtInfoMsg)

SnapcastFeed *SnapcastFeed::of(const QString &fifo)
{
    static std::mutex mutex;
    static std::map<QString, std::unique_ptr<SnapcastFeed>> feeds;
    const std::lock_guard<std::mutex> lock(mutex);
    if (const auto found = feeds.find(fifo); found != feeds.end())
        return found->second.get();
    // A write that fails (the server went away) must not end the process by a signal.
    static const bool pipeSignalIgnored = [] { return ::signal(SIGPIPE, SIG_IGN) != SIG_ERR; }();
    Q_UNUSED(pipeSignalIgnored)
    const QByteArray path = QFile::encodeName(fifo);
    struct stat info
    {};
    if (::stat(path.constData(), &info) != 0 || !S_ISFIFO(info.st_mode)) {
        qCWarning(lcSnapcastFeed) << "the Snapcast pipe" << fifo << "is not there";
        return nullptr;
    }
    // Opened for reading too, which never waits on Linux: for writing only,
    // it would wait for ever while no server reads. A full pipe (a server
    // that stopped reading) refuses a chunk instead of holding the thread.
    const int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        qCWarning(lcSnapcastFeed) << "the Snapcast pipe" << fifo
                                  << "cannot be opened:" << ::strerror(errno);
        return nullptr;
    }
    auto feed = std::unique_ptr<SnapcastFeed>(new SnapcastFeed(fd));
    SnapcastFeed *started = feed.get();
    feeds.emplace(fifo, std::move(feed));
    return started;
}

SnapcastFeed::SnapcastFeed(int fd) : m_fd(fd), m_thread([this] { run(); }) {}

SnapcastFeed::~SnapcastFeed()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_stopped.notify_all();
    m_thread.join();
    ::close(m_fd);
}

void SnapcastFeed::queue(const char *data, qsizetype size)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_queued.append(data, size);
    const qsizetype most = qsizetype(MaxQueuedMs) * SampleRate / 1000 * BytesPerFrame;
    if (m_queued.size() > most)
        m_queued.remove(0, (m_queued.size() - most) / BytesPerFrame * BytesPerFrame);
}

// A chunk every ChunkMs on the steady clock, never catching up in a burst:
// a late turn (a busy machine) writes one chunk and goes on from now.
void SnapcastFeed::run()
{
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(ChunkMs);
    auto next = Clock::now();
    QByteArray chunk(ChunkBytes, '\0');
    bool failing = false;
    while (true) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_stopped.wait_until(lock, next, [this] { return m_stop.load(); }))
                return;
        }
        next += period;
        if (next < Clock::now())
            next = Clock::now();
        // The pipe holds at most a chunk more than the server takes each
        // turn: what waits in it would come out that much later. A server
        // that reads nothing gets nothing more.
        int inPipe = 0;
        if (::ioctl(m_fd, FIONREAD, &inPipe) == 0 && inPipe >= 2 * ChunkBytes)
            continue;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            const qsizetype taken = qMin<qsizetype>(ChunkBytes, m_queued.size());
            std::memcpy(chunk.data(), m_queued.constData(), size_t(taken));
            std::memset(chunk.data() + taken, 0, size_t(ChunkBytes - taken));
            m_queued.remove(0, taken);
        }
        const ssize_t written = ::write(m_fd, chunk.constData(), size_t(chunk.size()));
        if ((written != chunk.size()) != failing) {
            failing = !failing;
            if (failing)
                qCWarning(lcSnapcastFeed)
                    << "writing to the Snapcast pipe failed:" << ::strerror(errno);
        }
    }
}
