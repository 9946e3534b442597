#pragma once

#include "playerlink.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

typedef struct _GstElement GstElement;

// The next item readied ahead of its second, on the thread of the
// PlaybackEngine that owns it: path's first entry in a pipeline of its own,
// beside the one that may be playing, opened and prerolled to PAUSED at its
// attenuation with its output stream open; and a silent stream that keeps the
// output awake until a play starts (or KeepAwakeMs at most). A failure is
// reported at once as PlayerReport::PrepareFailed.
class PreparedPlay final : public QObject
{
    Q_OBJECT
public:
    // busySinceMs: the engine's mark of a call that may block (see BusyScope).
    PreparedPlay(std::shared_ptr<PlayerLink> link, std::atomic<qint64> &busySinceMs,
                 QObject *parent);
    ~PreparedPlay() override;
    Q_DISABLE_COPY_MOVE(PreparedPlay)

    void prepare(const QString &path, int hundredthsOfDecibel);
    // Drops the prepared pipeline and the silent stream.
    void discard();
    // A play starts: the prepared pipeline when it holds the play's first
    // entry uri, handed over (the caller disposes of it), else nullptr. A
    // preparation of something else stays for its own play.
    GstElement *takeFor(const QByteArray &uri);
    // The prepared entry's URI, "" when nothing is prepared.
    QByteArray uri() const { return m_uri; }
    // Everything released at once (the engine ends).
    void release();

    // A preparation that has not prerolled after this long failed.
    static constexpr int PrepareTimeoutMs = 2000;
    // The silent stream ends after this long even when no play comes.
    static constexpr int KeepAwakeMs = 15000;

private:
    struct Callbacks;
    friend struct Callbacks;
    void reportFailure(const QString &file, const QString &reason);
    void keepOutputAwake();
    void letOutputSleep(int afterMs);

    std::shared_ptr<PlayerLink> m_link;
    std::atomic<qint64> &m_busySinceMs;
    GstElement *m_pipeline = nullptr; // prerolled in PAUSED, muted to nobody: it waits
    QByteArray m_uri;
    GstElement *m_keepAwake = nullptr; // a silent stream that keeps the output from sleeping
    quint64 m_awakeToken = 0;
    QMutex m_errorMutex;
    QString m_error; // the first error of the preparation under way
};
