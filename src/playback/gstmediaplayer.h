#pragma once

#include "mediaplayer.h"

#include <QStringList>

#include <atomic>
#include <optional>

typedef struct _GstDiscoverer GstDiscoverer;
typedef struct _GstElement GstElement;
typedef struct _GstMessage GstMessage;

// The product's player: GStreamer's playbin, audio only. Decoding and output
// run in GStreamer's own threads; the few bus messages that matter (end,
// error, a new stream) come back to this object's thread as Qt events, so any
// Qt event dispatcher works. A playlist is expanded here; at the end of each
// entry the next one starts, and the whole list plays repeatCount() times.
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
    int repeatCount() const override { return m_repeatCount; }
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
    void playFrom(qint64 position);
    bool startEntry(qint64 position);
    void haltPipeline(int targetState);
    void finish();
    void setPlayState(int state);
    QString currentUri() const;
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
    bool m_autoRewind = false; // kept only: every set file starts from its start anyway
    int m_failuresInARow = 0;
    bool m_failed = false; // the pipeline saw an error since it was last halted
    mutable std::optional<double> m_length;
    QStringList m_uris; // the entries of the file set; one for a sound file
    int m_repeatCount = 1;
    qint64 m_position = 0; // pass * entries + entry of what plays
    // Read by the bus handler in GStreamer's threads.
    std::atomic<quint64> m_generation{0};
};
