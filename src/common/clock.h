#pragma once

#include <QDateTime>
#include <QObject>

class Timer;

// The one source of "now" for the whole program. Every timer is made by the
// clock too, so a test can replace both and run a whole day in milliseconds.
class Clock : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QDateTime now() const = 0;
    // A new stopped timer owned by parent.
    virtual Timer *createTimer(QObject *parent) = 0;

    QTime currentTime() const { return now().time(); }
    QDate currentDate() const { return now().date(); }

Q_SIGNALS:
    // The wall clock was set: "now" jumped, forwards or back.
    void wallClockSet();
};
