#pragma once

#include "fakemediaplayer.h"
#include "schedulerfixture.h"

#include "plans/inpuwindow.h"
#include "plans/planservices.h"
#include "plans/viewwindow.h"
#include "sqlitefile.h"

#include <QDate>

#include <memory>

// The plan windows over a real data.dat and bell.ini on a virtual Monday
// morning (14 December 2026, 6:00), with the scripted prompter, a recording
// playback player, a recording measuring player and the bell day's scheduler.
struct PlanFixture
{
    PlanFixture()
    {
        for (int n = 1; n <= BellTable::Count; ++n) // the files of bell.ini's ten bells
            day.soundFile(QStringLiteral("bells/%1.wav").arg(n));
        day.startScheduler();
    }

    PlanServices services()
    {
        PlanServices services;
        services.context = day.context;
        services.context.measuringPlayer = &measuring;
        services.bells = &day.bells;
        services.scheduler = &day.scheduler();
        fileDialog.initialFolder = day.tree.root();
        services.fileDialog = &fileDialog;
        services.lastFolder = &lastFolder;
        return services;
    }

    // The current plan, written to bell.ini and scheduled as at a program start.
    void makeCurrent(const QString &plan)
    {
        day.setCurrentPlan(plan);
        day.scheduler().loadtoday(0);
    }

    std::unique_ptr<ViewWindow> openView()
    {
        auto view = std::make_unique<ViewWindow>(services());
        view->show();
        return view;
    }

    // The weekday flags Monday .. Friday.
    static QList<int> schoolDays() { return {2, 3, 4, 5, 6}; }

    QStringList storedTimes(const QString &plan) const
    {
        QStringList times;
        for (const ScheduleRecord &record : day.database.planRecords(plan))
            times.append(record.playtime);
        return times;
    }

    QStringList messages() const
    {
        QStringList texts;
        for (const ScriptedPrompter::Shown &shown : day.prompter.shown)
            texts.append(shown.text);
        return texts;
    }

    SchedulerFixture day{SchedulerFixture::at(QDate(2026, 12, 14), QStringLiteral("6:00:00"))};
    FakeMediaPlayer measuring;
    FileDialogState fileDialog{InpuWindow::playFilter(), QString(), QString()};
    QString lastFolder;
};
