#pragma once

#include <QObject>

// A window timer as the bell logic knows it: an interval of 0 means stopped,
// an interval above 0 means running. Setting an interval above 0 (re)starts
// the countdown from now, even when the value is the same.
class Timer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Runs every milliseconds, the first timeout coming after firstDelay
    // milliseconds (above 0) instead: a timer that keeps a phase starts its
    // countdown so that it falls on that phase. interval() stays milliseconds.
    virtual void arm(int milliseconds, int firstDelay) = 0;
    void setInterval(int milliseconds) { arm(milliseconds, milliseconds); }
    virtual int interval() const = 0;
    bool isRunning() const { return interval() > 0; }

Q_SIGNALS:
    void timeout();
};
