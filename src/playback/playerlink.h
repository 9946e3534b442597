#pragma once

#include <QEvent>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>

#include <atomic>

// What the threads of a GstMediaPlayer share with it. Reports go to the
// player only while it lives: it clears the receiver under the lock before it
// goes, so a report of a late thread is dropped, never sent to a dead object.
struct PlayerLink
{
    // The play every command and report belongs to; a newer one makes older
    // work stale, and the engine drops it between any two steps.
    std::atomic<quint64> generation{0};
    std::atomic<quint64> fileGeneration{0}; // the file set, for its length
    std::atomic<int> volume{0};             // hundredths of a decibel
    // The output the player sounds on (a zone's, see Zone): "" the default
    // one. Set before the first engine starts, never changed after.
    QString output;

    QMutex mutex;
    QObject *receiver = nullptr;
    // The length measured for a play, for a short bounded wait of length().
    QWaitCondition measured;
    quint64 measuredGeneration = 0;
    double measuredSeconds = 0;

    void post(QEvent *event);
};

// What a player's threads tell it, carried to the player's thread.
class PlayerReport final : public QEvent
{
public:
    enum Kind { Failed, Finished, Length, PrepareFailed };

    PlayerReport(Kind kind, quint64 generation)
        : QEvent(eventType()), kind(kind), generation(generation)
    {}
    static QEvent::Type eventType();

    Kind kind;
    quint64 generation;
    QString file;
    QString reason;
    bool wholePlay = false;
    double seconds = 0;
};
