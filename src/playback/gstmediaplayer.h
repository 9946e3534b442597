#pragma once

#include "mediaplayer.h"

#include <QStringList>

#include <atomic>
#include <mutex>
#include <optional>

typedef struct _GstDiscoverer GstDiscoverer;
typedef struct _GstElement GstElement;
typedef struct _GstMessage GstMessage;

// The product's player: GStreamer's playbin, audio only. Decoding and output
// run in GStreamer's own threads; the few bus messages that matter (end,
// error, a new stream) come back to this object's thread as Qt events, so any
// Qt event dispatcher works. A playlist is expanded here and its entries are
// queued gaplessly; the whole sequence is played repeatCount() times.
class GstMediaPlayer final : public MediaPlayer
{
    Q_OBJECT
public:
    explicit GstMediaPlayer(QObject *parent = nullptr);
    ~GstMediaPlayer() override;
    Q_DISABLE_COPY_MOVE(GstMediaPlayer)

    void setFile(const QString &path) override;
    QString file() const override { return m_file; }
    int playState() const override { return m_state; }
    void stop() override;
    void setVolume(int hundredthsOfDecibel) override;
    int volume() const override { return m_volume; }
    void setRepeatCount(int count) override;
    int repeatCount() const override;
    // Measured with GstDiscoverer when first asked after a set, then kept.
    double length() const override;
    void setStartupOptions(bool autoStart, bool autoRewind) override;

    // The linear gain playbin gets for an attenuation in hundredths of a decibel.
    static double gainFor(int hundredthsOfDecibel);

Q_SIGNALS:
    void playStateChanged(int state);

protected:
    void customEvent(QEvent *event) override;

private:
    void ensurePipeline();
    void startSequence();
    void playEntry(int position);
    void haltPipeline(int targetState);
    void finish();
    void skipFailedEntry();
    void setPlayState(int state);
    void handleMessage(GstMessage *message);
    double measure(const QString &uri) const;

    // GStreamer's callbacks, defined beside the implementation.
    struct Callbacks;
    friend struct Callbacks;

    GstElement *m_playbin = nullptr;
    mutable GstDiscoverer *m_discoverer = nullptr;
    QString m_file;
    int m_state = Stopped;
    int m_volume = 0;
    bool m_autoStart = false;
    bool m_autoRewind = false;
    int m_failuresInARow = 0;
    mutable std::optional<double> m_length;

    // Shared with GStreamer's streaming threads.
    mutable std::mutex m_mutex;
    QStringList m_uris; // the entries of the file set; one for a sound file
    int m_repeatCount = 1;
    int m_position = 0; // pass * entries + entry of the URI handed to playbin last
    std::atomic<quint64> m_generation{0};
};
