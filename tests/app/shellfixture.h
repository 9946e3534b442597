#pragma once

#include "app/form1.h"
#include "app/programlife.h"
#include "common/apppaths.h"
#include "common/appstate.h"
#include "common/scriptedprompter.h"
#include "common/systemlog.h"
#include "common/virtualclock.h"
#include "fakemediaplayer.h"
#include "playback/belltable.h"
#include "settings/inifile.h"
#include "testcontext.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The main window and the program's start-up and exit around it, over a real
// bell.ini in a temporary program folder, a virtual clock, scripted prompts
// and a recording player.
class Shell
{
public:
    // ini: the bell.ini bytes to start with; a null array starts in an empty folder.
    explicit Shell(const QByteArray &ini = QByteArray(""), const QDateTime &start = defaultStart())
        : clock(start), log(&clock)
    {
        AppPaths::setProgramFolder(dir.path());
        iniPath = dir.filePath(QStringLiteral("bell.ini"));
        if (!ini.isNull()) {
            QFile file(iniPath);
            if (file.open(QIODevice::WriteOnly))
                file.write(ini);
        }
        settings = std::make_unique<IniFile>(iniPath);
        state.ExitMode = 1;
        state.VersionText = versionText();
        state.IniPath = iniPath;
        state.DataPath = dir.filePath(QStringLiteral("data.dat"));
        form = std::make_unique<Form1>(context(), &bells);
        life = std::make_unique<ProgramLife>(context(), form.get(), &bells);
        QObject::connect(life.get(), &ProgramLife::initvolume, form.get(), &Form1::initvolume);
    }

    BellContext context() { return testContext(clock, prompter, state, log, *settings, player); }

    // A Tuesday morning, 9:05:07.
    static QDateTime defaultStart() { return QDateTime(QDate(2026, 3, 10), QTime(9, 5, 7)); }

    void start() { life->start(); }

    template<typename T = QWidget> T *control(const QString &name) const
    {
        return form->findChild<T *>(name);
    }

    QByteArray iniBytes() const
    {
        QFile file(iniPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The lines of one section, in file order.
    QStringList sectionLines(const QByteArray &section) const
    {
        QStringList lines;
        bool inside = false;
        for (QByteArray line : iniBytes().split('\n')) {
            line = line.trimmed();
            if (line.startsWith('['))
                inside = line == '[' + section + ']';
            else if (inside && !line.isEmpty())
                lines.append(QString::fromLatin1(line));
        }
        return lines;
    }

    QTemporaryDir dir;
    QString iniPath;
    VirtualClock clock;
    ScriptedPrompter prompter;
    AppState state;
    SystemLog log;
    std::unique_ptr<IniFile> settings;
    FakeMediaPlayer player;
    BellTable bells;
    std::unique_ptr<Form1> form;
    std::unique_ptr<ProgramLife> life; // last: goes first
};
