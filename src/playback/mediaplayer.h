#pragma once

#include <QObject>
#include <QString>

// A sound player as the bell system uses it. All calls return at once;
// playing happens elsewhere and never blocks the window thread.
class MediaPlayer : public QObject
{
    Q_OBJECT
public:
    enum PlayState { Stopped = 0, Playing = 2 };

    using QObject::QObject;

    // A sound file or an .m3u/.wax playlist: starts playing at once from its
    // start (after the start-up options are set). "" releases the player.
    virtual void setFile(const QString &path) = 0;
    virtual QString file() const = 0;
    // 2 while playing, 0 once stopped.
    virtual int playState() const = 0;
    virtual void stop() = 0;
    // Attenuation in hundredths of a decibel: 0 full volume, negative quieter.
    // Applies at once to what is playing.
    virtual void setVolume(int hundredthsOfDecibel) = 0;
    virtual int volume() const = 0;
    // The whole file or playlist plays this many times in a row.
    virtual void setRepeatCount(int count) = 0;
    virtual int repeatCount() const = 0;
    // Length in seconds of the file just set (a playlist: the sum of its entries).
    // A player that measures elsewhere answers 0 while lengthPending() and
    // signals lengthChanged() once the length is known.
    virtual double length() const = 0;
    virtual bool lengthPending() const { return false; }
    // Set true once at start-up: a set file then starts playing by itself.
    virtual void setStartupOptions(bool autoStart, bool autoRewind) = 0;

    // Readies path ahead of its play, silently: opened, its first entry
    // decoded up to its first sound at the attenuation given, the output
    // open and kept awake. A later setFile(path) then only has to start it.
    // What plays meanwhile plays on. A player that cannot prepare ignores it.
    virtual void prepare(const QString &path, int hundredthsOfDecibel)
    {
        Q_UNUSED(path)
        Q_UNUSED(hundredthsOfDecibel)
    }
    // Drops what prepare() readied and lets the output sleep again.
    virtual void discardPreparation() {}

Q_SIGNALS:
    // The length of the file just set is known now.
    void lengthChanged(double seconds);
    // The sound of file (the file set, or an entry of the playlist set) did not
    // start or broke off; reason says why in plain words. Each file is reported
    // once per set file. wholePlay: the play ended with it (nothing could be
    // heard, or the output broke off); otherwise the next entry plays on.
    void playFailed(const QString &file, const QString &reason, bool wholePlay);
    // The file prepare() was given (or its first entry) could not be readied;
    // reason says why in plain words. Its play will be tried all the same.
    void prepareFailed(const QString &file, const QString &reason);
};
