#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// The one writer into a Snapcast server's pipe source: a thread that writes
// a chunk of 20 ms every 20 ms, the bells' sound when some is queued, else
// silence. The stream so never runs dry between bells: the server keeps it
// playing and its clients stay connected to their outputs, so every bell
// comes out after the same latency and in every building at once (a client
// that sat idle reconnects to its output and plays its first chunks out of
// time). Raw PCM, 48000 Hz, 16 bit, 2 channels, as the pipe source expects.
class SnapcastFeed final
{
public:
    static constexpr int SampleRate = 48000;
    static constexpr int BytesPerFrame = 4;
    static constexpr int ChunkMs = 20;
    static constexpr int ChunkBytes = SampleRate / 1000 * ChunkMs * BytesPerFrame;
    // More queued than this (a stalled server) drops the oldest sound.
    static constexpr int MaxQueuedMs = 3000;

    // The feed of a pipe, started at its first use and kept for the
    // process's life; nullptr when the pipe is not there.
    static SnapcastFeed *of(const QString &fifo);

    ~SnapcastFeed();
    SnapcastFeed(const SnapcastFeed &) = delete;
    SnapcastFeed &operator=(const SnapcastFeed &) = delete;

    // Any thread: PCM in the format above, written in its turn.
    void queue(const char *data, qsizetype size);

private:
    explicit SnapcastFeed(int fd);
    void run();

    int m_fd;
    std::mutex m_mutex;
    QByteArray m_queued;
    std::atomic<bool> m_stop{false};
    std::condition_variable m_stopped;
    std::thread m_thread;
};
