#pragma once

#include "clock.h"

// The wall clock, with precise QTimers. It tells when the wall clock is set
// (by hand, or stepped by time synchronisation) through a timer of the kernel
// that is cancelled by every such setting.
class SystemClock final : public Clock
{
    Q_OBJECT
public:
    explicit SystemClock(QObject *parent = nullptr);
    ~SystemClock() override;
    Q_DISABLE_COPY_MOVE(SystemClock)

    QDateTime now() const override;
    Timer *createTimer(QObject *parent) override;

private:
    void watchForSetting();
    bool armSettingWatch();
    void onSettingWatch();

    int m_settingWatch = -1; // a timerfd on the wall clock, cancelled when it is set
};
