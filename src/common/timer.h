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

    virtual void setInterval(int milliseconds) = 0;
    virtual int interval() const = 0;
    bool isRunning() const { return interval() > 0; }

Q_SIGNALS:
    void timeout();
};
