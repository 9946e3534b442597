/*
 * Runs the program's start-up and exit as two fixed sequences over the main window, the bells, the
 * player and the day clock. The constructor connects newDay to the window before start() runs the
 * day clock, so the first day already reaches the date display. Exit can be asked for directly or
 * by closing the window; both end in exit(), and m_exiting keeps its steps from running twice. The
 * form and the context's settings, state and log must exist, while the bell table and the player
 * may be null.
 */
#include "programlife.h"

#include "form1.h"
#include "tray.h"
#include "traymenuwindow.h"

#include "common/appstate.h"
#include "common/prompter.h"
#include "common/systemlog.h"
#include "common/timer.h"
#include "playback/belltable.h"
#include "playback/mediaplayer.h"
#include "scheduler/dayclock.h"
#include "settings/inifile.h"
#include "startup/firststart.h"
#include "startup/startupoptions.h"

#include <QCloseEvent>
#include <QFileInfo>

ProgramLife::ProgramLife(const BellContext &context, Form1 *form, BellTable *bells, QObject *parent)
    : QObject(parent), m_context(context), m_form(form), m_bells(bells),
      m_dayClock(new DayClock(context.clock, context.log, this))
{
    connect(m_dayClock, &DayClock::newDay, form, &Form1::showDate);
    form->installEventFilter(this);
}

void ProgramLife::start()
{
    IniFile &settings = *m_context.settings;
    const bool firstStart = FirstStart::isFirstStart(settings);
    StartupOptions::readGeneral(settings, *m_context.state,
                                {[this](const QString &entry) { Q_EMIT setautorun(entry); },
                                 [this] { Q_EMIT silentsounds(); }});

    m_form->loadWindow();
    m_context.log->clear();
    if (firstStart) {
        // Before the bells are read: an empty program folder gets ten usable bells.
        FirstStart::writeDefaultBells(settings, QFileInfo(settings.path()).absolutePath());
    }
    if (m_bells)
        m_bells->loadbells(settings);

    const bool startHidden = StartupOptions::readStartHidden(settings);
    if (startHidden)
        m_form->startInTray();
    givePlayerItsOptions();
    m_form->startClock();
    m_dayClock->start();

    // Cleared before the signal, so a receiver of initvolume starts from 0.
    m_context.state->VolumeControlOn = 0;
    Q_EMIT initvolume(StartupOptions::readVolumeControl(settings));

    m_form->showAtStart(startHidden);
}

void ProgramLife::givePlayerItsOptions()
{
    MediaPlayer *player = m_context.player;
    if (!player)
        return;
    player->setStartupOptions(true, true);
    player->setFile(QString());
    player->setRepeatCount(1);
}

bool ProgramLife::exit()
{
    if (m_exiting)
        return true;
    // Only ExitMode 1 asks; with another value the exit goes ahead at once.
    if (m_context.state->ExitMode == 1 &&
        m_context.prompter->message(tr("真的要关闭Zorvane音乐打铃系统吗."), tr("确定"),
                                    Prompter::Buttons::YesNo) != Prompter::Answer::Yes)
        return false;
    // Set before the steps below, so a Close event that reaches the main window from here on
    // passes eventFilter without a second question.
    m_exiting = true;
    m_form->tray()->trayremove();
    Q_EMIT aboutToExit();
    m_form->openWindows().closeAll();
    if (TrayMenuWindow *menus = m_form->menuForm())
        menus->close(); // stops the player
    m_form->stopClock();
    m_dayClock->timer()->setInterval(0);
    Q_EMIT unloaded();
    return true;
}

bool ProgramLife::eventFilter(QObject *watched, QEvent *event)
{
    // The Close event is swallowed only when the exit was refused; otherwise the window receives
    // it and closes normally.
    if (watched == m_form && event->type() == QEvent::Close && !exit()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
