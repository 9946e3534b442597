#pragma once

#include "common/bellcontext.h"

#include <QDialog>

class QLabel;
class ShutdownCountdown;
struct TodaySchedule;

// The shutdown countdown window "关闭计算机" (colsew), opened when the day's
// plan is done and the shutdown option is on. Showing it starts the countdown.
class ColsewWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColsewWindow)
public:
    ColsewWindow(const BellContext &context, const TodaySchedule *schedule,
                 QWidget *parent = nullptr);

    ShutdownCountdown *countdown() const { return m_countdown; }

public Q_SLOTS:
    // Topmost at 300, 200, 300 x 230 pixels, shown and active.
    void showTopmost();
    // The close box and Escape: the operator declines the shutdown, as "取消".
    void reject() override;

Q_SIGNALS:
    // The countdown ran out (ExitMode 4): close the main window without asking.
    // The machine is powered off as soon as this returns.
    void closeMainWindowRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();

    ShutdownCountdown *m_countdown;
    QLabel *m_countdownLabel = nullptr; // Label4: the seconds left
};
