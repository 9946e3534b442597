#pragma once

#include <QPointer>
#include <QWidget>

// The program's windows that restoring the main window from the tray and
// exiting close, each held by what it is. A window opened again replaces the
// earlier one; one deleted meanwhile reads as null. The objectNames the
// windows carry are in the comments.
struct OpenWindows
{
    QPointer<QWidget> errorLog;     // the system log, "error"
    QPointer<QWidget> countdown;    // the shutdown countdown, "colsew"
    QPointer<QWidget> setup;        // the settings, "bellsetup"
    QPointer<QWidget> about;        // "about"
    QPointer<QWidget> recordEditor; // a record editor of its own, "inpu" (the plan
                                    // manager's editor is its child and goes with it)
    QPointer<QWidget> planManager;  // "view"

    // Restoring from the tray: the settings, the log, the about window, the
    // record editor and the plan manager, in this order; the countdown stays.
    void closeForRestore() const;
    // Exiting: every one, the log and the countdown first.
    void closeAll() const;
};
