#pragma once

#include "common/bellcontext.h"

#include <QObject>
#include <QString>

class BellTable;
class DayClock;
class Form1;

// The program's life around the main window: the start-up in its order
// (general options, the window's load, first start, bells, start hidden,
// player, clock, today, master volume, showing the window) and the exit in
// its order (asked, tray icon gone, master volume released, windows closed,
// player stopped, clocks stopped). The window only shows; closing it asks
// here whether the program ends.
class ProgramLife final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgramLife)
public:
    ProgramLife(const BellContext &context, Form1 *form, BellTable *bells,
                QObject *parent = nullptr);

    // Watches for the new day; the main window shows its date.
    DayClock *dayClock() const { return m_dayClock; }

    // The start-up after the single-instance test. Today begins in it (the
    // day clock's first newDay), before the master volume, since a new day
    // empties the system log and a volume control that cannot be had is to
    // stay in it. Shows the window unless it is to start hidden.
    void start();

    // The operator asked to end the program (the window closed, "退出系统"):
    // true when it ends, after the exit's steps; false when the question was
    // answered no. A second call once ending answers true at once.
    bool exit();
    bool isExiting() const { return m_exiting; }

Q_SIGNALS:
    // cs/auto is "1": renew the autostart entry named entryName.
    void setautorun(const QString &entryName);
    // cs/csound is "1": switch the desktop's event sounds off again.
    void silentsounds();
    // The master-volume control on or off as cs/volumecon says at start-up.
    void initvolume(bool on);
    // Exit confirmed, tray icon gone: release the master volume now.
    void aboutToExit();
    // Every window is closed; the program ends.
    void unloaded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void givePlayerItsOptions();

    BellContext m_context;
    Form1 *m_form;
    BellTable *m_bells;
    DayClock *m_dayClock;
    bool m_exiting = false;
};
