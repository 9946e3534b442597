#pragma once

#include "common/bellcontext.h"

#include <QObject>
#include <QStringList>

#include <memory>

class BellScheduler;
class BellTable;
class CalendarSubscription;
class ColsewWindow;
class DayClock;
class Database;
class EmergencyControls;
class EmergencySignal;
class SchedulerConsole;
class WebConsole;
class Form1;
class MasterVolumeControl;
class MediaPlayer;
class PowerControl;
class ProgramLife;
class QApplication;
class QWidget;
class SingleInstance;
class WakeAlarm;
class SystemIntegration;
class ViewWindow;

// The running program: owns the services every window works with, refuses a
// second instance, creates the main window and runs the start-up and, when
// the window is closed, the exit (ProgramLife).
class BellApplication final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BellApplication)
public:
    explicit BellApplication(const QStringList &arguments, QObject *parent = nullptr);
    ~BellApplication() override;

    // The main window shows the bell day and hands it its requests: pause,
    // the weekday switch and plays by hand. Each new day rebuilds it.
    static void connectBellDay(Form1 *form, DayClock *day, BellScheduler *scheduler);

    // Qt's own Chinese translations, so standard buttons read 是/否/确定.
    static void loadTranslations(QApplication &application);

    // False when another instance already runs in the same program folder: the
    // operator has been told, and the program is to end at once.
    bool start();

    const BellContext &context() const { return m_context; }
    Form1 *mainWindow() const { return m_form1; }
    ProgramLife *life() const { return m_life; }
    BellTable *bells() const { return m_bells; }
    BellScheduler *scheduler() const { return m_scheduler.get(); }
    // The shutdown countdown window, once the end of a day has opened it.
    ColsewWindow *countdownWindow() const;
    // The plan manager while it is open.
    ViewWindow *planManager() const;

    MasterVolumeControl *masterVolume() const { return m_volume; }
    EmergencySignal *emergencySignal() const { return m_emergency.get(); }
    EmergencyControls *emergencyControls() const { return m_emergencyControls.get(); }
    WebConsole *webConsole() const { return m_webConsole.get(); }
    CalendarSubscription *calendarSubscription() const { return m_subscription.get(); }

    // The command line the autostart entry starts: this program, and the
    // program folder when one was named (--home or ZORVANE_HOME).
    static QStringList autostartCommand(const QStringList &arguments, const QString &executable,
                                        const QString &programFolder);

private:
    void createServices();
    void connectParts();
    void showCountdown();
    void showUnattendedCheck(QWidget *parent);
    void showSetup(bool modal);
    void showPlanManager(bool modal);
    void connectSystem();
    void createEmergencySignal();
    void showEmergencySignal();
    void startWebConsole();
    void showWebConsoleSettings(QWidget *over);
    void startCalendarSubscription();

    QStringList m_arguments;
    BellContext m_context;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<Database> m_database;
    std::unique_ptr<PowerControl> m_power;
    std::unique_ptr<MediaPlayer> m_measuringPlayer;
    std::unique_ptr<SystemIntegration> m_integration;
    WakeAlarm *m_wakeAlarm = nullptr;
    MasterVolumeControl *m_volume = nullptr;
    BellTable *m_bells = nullptr;
    std::unique_ptr<BellScheduler> m_scheduler;
    std::unique_ptr<ColsewWindow> m_colsew;
    QString m_lastPickerFolder;                  // the record editor's pickers open here next time
    std::unique_ptr<MediaPlayer> m_signalPlayer; // the emergency signals' own player
    std::unique_ptr<EmergencySignal> m_emergency;
    std::unique_ptr<EmergencyControls> m_emergencyControls;
    std::unique_ptr<SchedulerConsole>
        m_consoleBackend; // what the console in the browser shows and does
    std::unique_ptr<WebConsole> m_webConsole;
    std::unique_ptr<CalendarSubscription> m_subscription; // the subscribed school calendar
    Form1 *m_form1 = nullptr;
    ProgramLife *m_life = nullptr;
};
