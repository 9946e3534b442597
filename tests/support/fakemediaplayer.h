#pragma once

#include "playback/mediaplayer.h"

#include <QHash>
#include <QStringList>

// A player for logic tests: records every operation in order and plays nothing.
// Reads (playState, length, file, volume, repeatCount) are not recorded.
// It behaves like the real player where logic depends on it: with the start-up
// options set, a non-empty setFile() makes the state Playing; stop(), setFile("")
// and finish() make it Stopped. Tests may also set `state` directly.
class FakeMediaPlayer final : public MediaPlayer
{
    Q_OBJECT
public:
    using MediaPlayer::MediaPlayer;

    // "setFile(/x.wav)", "stop", "setVolume(-20)", "setRepeatCount(200)",
    // "setStartupOptions(true,true)"
    QStringList calls;
    int state = Stopped;
    // length() of a file found here, else fileLength.
    QHash<QString, double> lengths;
    double fileLength = 0;

    void setFile(const QString &path) override;
    QString file() const override { return m_file; }
    int playState() const override { return state; }
    void stop() override;
    void setVolume(int hundredthsOfDecibel) override;
    int volume() const override { return m_volume; }
    void setRepeatCount(int count) override;
    int repeatCount() const override { return m_repeatCount; }
    double length() const override { return pendingLength ? 0 : lengths.value(m_file, fileLength); }
    void setStartupOptions(bool autoStart, bool autoRewind) override;
    // Kept apart from calls, so that tests of the order of plays need not
    // know about preparations: "prepare(/x.wav,-20)", "discard".
    QStringList preparations;
    void prepare(const QString &path, int hundredthsOfDecibel) override;
    void discardPreparation() override;

    // The file or playlist came to its natural end.
    void finish() { state = Stopped; }
    // The player reports that file did not sound (wholePlay: the play ended).
    void fail(const QString &reason, bool wholePlay = true, const QString &file = QString());
    // Makes length() pending until arrive() gives it.
    bool pendingLength = false;
    bool lengthPending() const override { return pendingLength; }
    void arrive(double seconds);

private:
    QString m_file;
    int m_volume = 0;
    int m_repeatCount = 1;
    bool m_autoStart = false;
};
