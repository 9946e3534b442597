#pragma once

#include "emergencywindow.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

class EmergencySignal;
class Form1;
class IniFile;
class Prompter;
class QAction;
class QLabel;
class QShortcut;

// Everything the windows show of the emergency signals and every way to reach
// them: the red "紧急" button of the control panel, the tray menu's entry and
// the key combination open the emergency window; while a signal sounds the
// main window shows it in a red banner (signal, start time, source) and the
// tray icon turns red with the same text as its tip.
//
// The key combination is an application shortcut: it works while one of the
// program's windows has the focus. X11 and Wayland offer no hot key for the
// whole desktop that a program may take without the desktop's own settings.
class EmergencyControls final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmergencyControls)
public:
    EmergencyControls(Form1 *form, EmergencySignal *signal, IniFile *settings, Prompter *prompter,
                      QObject *parent = nullptr);
    ~EmergencyControls() override;

    // The emergency window, opened by source.
    void openWindow(const QString &source);
    EmergencyWindow *window() const { return m_window; }
    // The program ends: the emergency window goes with it.
    void closeWindow();
    QLabel *banner() const { return m_banner; }
    QAction *trayEntry() const { return m_trayEntry; }
    QShortcut *shortcut() const { return m_shortcut; }
    // The signals' settings over the window given; the key combination follows them.
    void openSettings(QWidget *over);
    // Takes the key combination from bell.ini again (after the settings changed).
    void applyHotkey();

    static QString hotkeySource() { return QStringLiteral("快捷键"); }
    static QIcon alarmIcon();
    static QString titlePrefix();

private:
    void showSignal();

    Form1 *m_form;
    EmergencySignal *m_signal;
    IniFile *m_settings;
    Prompter *m_prompter;
    QPointer<EmergencyWindow> m_window;
    QLabel *m_banner = nullptr;
    QAction *m_trayEntry = nullptr;
    QShortcut *m_shortcut = nullptr;
    QIcon m_alarm = alarmIcon();
    QIcon m_iconBefore;
    QString m_tipBefore;
    bool m_shown = false; // the signal's look is on
};
