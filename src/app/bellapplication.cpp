#include "bellapplication.h"

#include "colsewwindow.h"
#include "emergencycontrols.h"
#include "errorwindow.h"
#include "form1.h"
#include "programlife.h"
#include "traymenuwindow.h"
#include "unattendedcheckwindow.h"
#include "widgetprompter.h"

#include "options/bellsetup.h"
#include "options/webconsoledialog.h"

#include "common/apppaths.h"
#include "common/appstate.h"
#include "common/commandline.h"
#include "common/savefailures.h"
#include "common/singleinstance.h"
#include "common/systemclock.h"
#include "common/systemlog.h"
#include "common/threadpriority.h"
#include "data/database.h"
#include "plans/viewwindow.h"
#include "playback/belltable.h"
#include "playback/defaultbells.h"
#include "playback/gstmediaplayer.h"
#include "playback/playdispatcher.h"
#include "playback/signaltones.h"
#include "scheduler/bellscheduler.h"
#include "scheduler/calendarsubscription.h"
#include "scheduler/dayclock.h"
#include "scheduler/emergencysignal.h"
#include "scheduler/nextdaywake.h"
#include "settings/inifile.h"
#include "startup/unattendedenvironment.h"
#include "system/linuxsystemintegration.h"
#include "system/mastervolumecontrol.h"
#include "system/powercontrol.h"
#include "system/pulsemixer.h"
#include "system/wakealarm.h"
#include "ui/languages.h"
#include "web/schedulerconsole.h"
#include "web/webconsole.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

#include <map>

BellApplication::BellApplication(const QStringList &arguments, QObject *parent)
    : QObject(parent), m_arguments(arguments)
{}

// The windows go first, then the scheduler, then the services they use.
BellApplication::~BellApplication()
{
    SaveFailures::instance().attach(nullptr, nullptr);
    m_subscription.reset();
    m_colsew.reset();
    m_webConsole.reset();
    m_consoleBackend.reset();
    m_emergencyControls.reset();
    delete m_form1;
    m_emergency.reset();
    m_signalPlayer.reset();
    m_scheduler.reset();
    m_measuringPlayer.reset();
    m_database.reset();
    delete m_context.player;
    delete m_context.settings;
    delete m_context.prompter;
    delete m_context.state;
}

void BellApplication::loadTranslations(QApplication &application)
{
    Languages::install(
        CommandLine::language(QCoreApplication::arguments(), QLocale::system().name()),
        &application);
}

bool BellApplication::start()
{
    m_context.state = new AppState;
    m_context.state->ExitMode = 1;
    m_context.state->VersionText = versionText();
    m_context.prompter = new WidgetPrompter;

    const QString folder =
        AppPaths::resolveProgramFolder(m_arguments, QCoreApplication::applicationDirPath());
    m_instance = std::make_unique<SingleInstance>(folder);
    if (!m_instance->tryLock()) {
        m_context.prompter->message(tr("该程序已经运行!"));
        return false;
    }

    m_context.state->IniPath = AppPaths::join(folder, QStringLiteral("bell.ini"));
    m_context.state->DataPath = AppPaths::join(folder, QStringLiteral("data.dat"));
    createServices();
    // Reading an old data file takes a moment; longer than a second is shown.
    auto progress = std::make_shared<std::unique_ptr<QProgressDialog>>();
    LegacyImport::Reader reader = LegacyImport::ownReader();
    reader.waiting = [progress](int elapsedMs) {
        if (elapsedMs < 1000)
            return;
        if (!*progress) {
            *progress = std::make_unique<QProgressDialog>(tr("正在导入旧版数据文件，请稍候……"),
                                                          QString(), 0, 0);
            (*progress)->show();
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    m_database->importAccessFilesWith(reader);
    m_database->open(); // an unusable data.dat has been reported; the program runs on
    progress->reset();

    m_form1 = new Form1(m_context, m_bells);
    m_life = new ProgramLife(m_context, m_form1, m_bells, this);
    connectParts();
    m_life->start();
    showEmergencySignal();
    startWebConsole();
    startCalendarSubscription();
    // The tray menu exists once the window's start-up has loaded it.
    connect(m_form1->menuForm()->entry(QStringLiteral("checka")), &QAction::triggered, this,
            [this] { showUnattendedCheck(nullptr); });
    // After the window's start-up, which empties the log.
    if (const QString report = m_database->importReport(); !report.isEmpty())
        m_context.log->addLine(QStringLiteral("：") + report);
    if (m_database->status() == Database::Status::Busy) {
        // Told once, after the start: the bells wait for the file meanwhile.
        QTimer::singleShot(0, this,
                           [this] { m_context.prompter->message(m_database->failureMessage()); });
    }
    return true;
}

// Everything the main window hands over is connected before the start-up
// runs, since the start-up itself already raises some of it.
void BellApplication::connectParts()
{
    connectBellDay(m_form1, m_life->dayClock(), m_scheduler.get());
    connect(m_life, &ProgramLife::initvolume, m_form1, &Form1::initvolume);
    connect(m_scheduler.get(), &BellScheduler::shutdownCountdownRequested, this,
            &BellApplication::showCountdown);
    auto *wake = new NextDayWake(m_context, m_wakeAlarm, this);
    connect(m_scheduler.get(), &BellScheduler::dayEnded, wake, &NextDayWake::arm);

    connect(m_form1, &Form1::viewRequested, this, &BellApplication::showPlanManager);
    connectSystem();

    connect(m_form1, &Form1::errorRequested, this, [this] {
        auto *error = qobject_cast<ErrorWindow *>(m_form1->openWindows().errorLog);
        if (!error) {
            error = new ErrorWindow(m_context.log, m_form1);
            m_form1->openWindows().errorLog = error;
        }
        error->showLog();
    });
    connect(m_form1, &Form1::bellsetupRequested, this, &BellApplication::showSetup);
}

// The settings window on the page the opener chose; one still open (modeless,
// from the tray) is closed unsaved first. Modal from the panel: the main
// window is blocked while it is open, without a nested event loop.
void BellApplication::showSetup(bool modal)
{
    if (QWidget *open = m_form1->openWindows().setup)
        open->close();
    auto *setup =
        new BellSetup(m_context, m_bells, m_scheduler.get(), &m_form1->fileDialog(), m_form1);
    setup->setAttribute(Qt::WA_DeleteOnClose);
    setup->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    connect(setup, &BellSetup::volumeControlSwitched, m_form1, &Form1::initvolume);
    connect(setup, &BellSetup::emergencySettingsRequested, this, [this](QWidget *over) {
        if (m_emergencyControls)
            m_emergencyControls->openSettings(over);
    });
    connect(setup, &BellSetup::webConsoleSettingsRequested, this,
            &BellApplication::showWebConsoleSettings);
    connect(setup, &BellSetup::calendarSubscriptionChanged, m_subscription.get(),
            &CalendarSubscription::start);
    connect(setup, &BellSetup::unattendedCheckRequested, this,
            [this, setup] { showUnattendedCheck(setup); });
    m_form1->openWindows().setup = setup;
    setup->show();
    setup->raise();
    setup->activateWindow();
}

void BellApplication::connectBellDay(Form1 *form, DayClock *day, BellScheduler *scheduler)
{
    form->showSchedule(scheduler->todayList(), scheduler->status());
    // At start-up and at every date change; the day clock empties the log
    // too, which the scheduler's second emptying leaves as it is.
    connect(day, &DayClock::newDay, scheduler, &BellScheduler::dateChanged);
    connect(form, &Form1::pauseresume, scheduler, &BellScheduler::pauseresume);
    connect(form, &Form1::lingshidiao, scheduler, &BellScheduler::lingshidiao);
    connect(form, &Form1::playitem, scheduler->dispatcher(), &PlayDispatcher::playitem);
    connect(form, &Form1::playStopped, scheduler->dispatcher(), &PlayDispatcher::stopAll);
}

// The autostart entry and the event sounds at start-up, and the master
// volume: shown in the main window, switched by initvolume, put back before
// every play and released at exit.
void BellApplication::connectSystem()
{
    SystemIntegration *integration = m_integration.get();
    connect(m_life, &ProgramLife::setautorun, this, [integration] { integration->setautorun(); });
    SystemLog *log = m_context.log;
    connect(m_life, &ProgramLife::silentsounds, this, [integration, log] {
        // Repeated at every start-up: only a failure is worth a line.
        const SystemIntegration::Outcome outcome = integration->silentsounds();
        if (!outcome.done && log)
            log->addLine(QStringLiteral("：") + outcome.text.logged());
    });

    m_form1->showMasterVolume(m_volume);
    MasterVolumeControl *volume = m_volume;
    m_scheduler->dispatcher()->setLockedVolumeReapply([volume] { volume->reapplyLockedVolume(); });
    // Each zone's sink keeps a mixer of its own while the program runs.
    auto sinkMixers = std::make_shared<std::map<QString, std::unique_ptr<PulseMixer>>>();
    m_scheduler->dispatcher()->setZoneVolumeReapply([volume, sinkMixers](const Zone &zone) {
        std::unique_ptr<PulseMixer> &mixer = (*sinkMixers)[zone.sink()];
        if (!mixer)
            mixer =
                std::make_unique<PulseMixer>(PulseMixer::DefaultTimeoutMs, zone.sink().toUtf8());
        volume->reapplyLockedVolume(*mixer);
    });
    connect(m_life, &ProgramLife::aboutToExit, volume, &MasterVolumeControl::release);
}

QStringList BellApplication::autostartCommand(const QStringList &arguments,
                                              const QString &executable,
                                              const QString &programFolder)
{
    QStringList command{executable};
    if (arguments.contains(QStringLiteral("--home")) || qEnvironmentVariableIsSet("ZORVANE_HOME"))
        command << QStringLiteral("--home") << programFolder;
    return command;
}

// "无人值守检查", modal over the settings window or on its own from the tray.
void BellApplication::showUnattendedCheck(QWidget *parent)
{
    const QString folder = QFileInfo(m_context.state->IniPath).absolutePath();
    auto *window = new UnattendedCheckWindow(
        [folder] { return UnattendedCheck(UnattendedEnvironment::ofThisMachine(folder)).run(); },
        parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (parent)
        window->setWindowModality(Qt::WindowModal);
    window->show();
}

// The shutdown countdown window, topmost; one already open is shown again
// rather than a second one started.
void BellApplication::showCountdown()
{
    if (!m_colsew) {
        // No parent: it must come up even while the main window hides in the tray.
        m_colsew = std::make_unique<ColsewWindow>(m_context, &m_scheduler->schedule());
        connect(m_colsew.get(), &ColsewWindow::closeMainWindowRequested, m_form1, &QWidget::close);
        m_form1->openWindows().countdown = m_colsew.get();
    }
    m_colsew->showTopmost();
}

// The plan manager, modal from the panel and modeless from the tray; one
// already open comes to the front instead.
void BellApplication::showPlanManager(bool modal)
{
    if (auto *open = planManager()) {
        open->raise();
        open->activateWindow();
        return;
    }
    PlanServices services;
    services.context = m_context;
    services.bells = m_bells;
    services.scheduler = m_scheduler.get();
    services.fileDialog = &m_form1->fileDialog();
    services.lastFolder = &m_lastPickerFolder;
    auto *view = new ViewWindow(services, m_form1);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    m_form1->openWindows().planManager = view;
    const QRect screenArea =
        (m_form1->screen() ? m_form1->screen() : QGuiApplication::primaryScreen())
            ->availableGeometry();
    view->move(screenArea.center() - view->rect().center());
    view->show();
    view->raise();
    view->activateWindow();
}

ViewWindow *BellApplication::planManager() const
{
    return m_form1 ? qobject_cast<ViewWindow *>(m_form1->openWindows().planManager) : nullptr;
}

ColsewWindow *BellApplication::countdownWindow() const
{
    return m_colsew.get();
}

void BellApplication::createServices()
{
    m_context.clock = new SystemClock(this);
    // The schedule clock's timers fire in this thread.
    ThreadPriority::raiseClockThread();
    m_context.log = new SystemLog(m_context.clock, this);
    m_context.log->keepFiles(QFileInfo(m_context.state->IniPath).absolutePath());
    // Every file the program cannot save is said in the log, and a full disk
    // to the operator, once.
    SaveFailures::instance().attach(m_context.log, m_context.prompter);
    m_context.settings = new IniFile(m_context.state->IniPath);
    auto *player = new GstMediaPlayer;
    player->warmUp(); // so that the day's first bell starts as fast as the others
    m_context.player = player;
    // Lengths only: it never gets the player's start-up options, so it never sounds.
    m_measuringPlayer = std::make_unique<GstMediaPlayer>();
    m_context.measuringPlayer = m_measuringPlayer.get();
    m_power = createPowerControl();
    m_context.power = m_power.get();
    m_database =
        std::make_unique<Database>(m_context.state->DataPath, m_context.prompter, m_context.log);
    m_context.database = m_database.get();
    LinuxSystemIntegration::Options integration;
    integration.command = autostartCommand(m_arguments, QCoreApplication::applicationFilePath(),
                                           AppPaths::programFolder());
    m_integration = std::make_unique<LinuxSystemIntegration>(std::move(integration));
    m_context.integration = m_integration.get();
    // A dry run (tests, trial runs) sets no wake alarm either: it only says it would.
    m_wakeAlarm =
        new WakeAlarm(qEnvironmentVariableIsEmpty("ZORVANE_POWER_DRY_RUN")
                          ? WakeAlarm::installedHelper()
                          : QStringList{QStringLiteral("/bin/echo"), QStringLiteral("dry run:")},
                      this);
    m_volume = new MasterVolumeControl(
        m_context.state, m_context.settings, m_context.log,
        [] { return std::make_unique<PulseMixer>(); }, this);
    m_bells = new BellTable(this);
    m_scheduler = std::make_unique<BellScheduler>(m_context, m_bells);
    // A zone's own output gets a player of its own, ready like the bells' player.
    m_scheduler->dispatcher()->setPlayerFactory([](const Zone &zone) {
        auto *player = new GstMediaPlayer(zone.output);
        player->setStartupOptions(true, true);
        player->warmUp();
        return player;
    });
    createEmergencySignal();
}

// The emergency signals sound on a player of their own, over the bells, with
// tones the program writes next to the default bells.
void BellApplication::createEmergencySignal()
{
    const QString toneFolder = AppPaths::join(QFileInfo(m_context.state->IniPath).absolutePath(),
                                              DefaultBells::folderName());
    SignalTones::writeMissing(toneFolder);
    auto *player = new GstMediaPlayer;
    player->warmUp();
    m_signalPlayer.reset(player);
    m_emergency = std::make_unique<EmergencySignal>(m_context, player, toneFolder,
                                                    [] { return std::make_unique<PulseMixer>(); });
    BellScheduler *scheduler = m_scheduler.get();
    m_emergency->setScheduleHold([scheduler](bool held) { scheduler->setHeld(held); });
    // In a school with zones a signal sounds in each zone's own output too,
    // on players apart from the bells' (made when a signal first needs them).
    m_emergency->setZonePlayerFactory([](const Zone &zone) {
        auto *zonePlayer = new GstMediaPlayer(zone.output);
        zonePlayer->warmUp();
        return zonePlayer;
    });
    m_emergency->setSinkMixers([](const QString &sink) {
        return std::make_unique<PulseMixer>(PulseMixer::DefaultTimeoutMs, sink.toUtf8());
    });
}

// The subscribed school calendar is read at every start, beside the bells;
// a change that reaches today builds today's schedule again, unless the
// operator has paused the bells.
void BellApplication::startCalendarSubscription()
{
    m_subscription = std::make_unique<CalendarSubscription>(m_context);
    connect(m_subscription.get(), &CalendarSubscription::calendarChanged, this,
            [this](const SubscribedDays::Change &change) {
                const QDate today = m_context.clock->currentDate();
                if (change.touches(today, today) && !m_scheduler->isPausedByOperator())
                    m_scheduler->loadtoday(0);
            });
    m_subscription->start();
}

// The console in the browser, when the options turn it on: it reads and acts
// through the scheduler and the emergency signal, on this event loop.
void BellApplication::startWebConsole()
{
    m_consoleBackend = std::make_unique<SchedulerConsole>(m_context, m_scheduler.get(), m_bells,
                                                          m_emergency.get());
    m_webConsole =
        std::make_unique<WebConsole>(m_context.clock, m_context.log, m_consoleBackend.get());
    connect(m_consoleBackend.get(), &SchedulerConsole::changed, m_webConsole.get(),
            &WebConsole::stateChanged);
    m_webConsole->start(WebConsoleSettings::read(*m_context.settings));
}

void BellApplication::showWebConsoleSettings(QWidget *over)
{
    auto *dialog = new WebConsoleDialog(m_context.settings, m_context.prompter, over);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &WebConsoleDialog::saved, this, [this](const WebConsoleSettings &settings) {
        // Started again as saved (or stopped): a new port, scope, certificate,
        // password or key applies at once, and every page logs in again.
        if (m_webConsole)
            m_webConsole->start(settings);
    });
    dialog->show();
}

// After the window's start-up (which empties the log and builds today): a
// signal that sounded when the program ended sounds on, and the window shows it.
void BellApplication::showEmergencySignal()
{
    m_emergency->resumeAfterRestart();
    m_emergencyControls = std::make_unique<EmergencyControls>(
        m_form1, m_emergency.get(), m_context.settings, m_context.prompter);
    EmergencyControls *controls = m_emergencyControls.get();
    connect(m_life, &ProgramLife::unloaded, controls, &EmergencyControls::closeWindow);
}
