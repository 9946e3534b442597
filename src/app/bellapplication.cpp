#include "bellapplication.h"

#include "errorwindow.h"
#include "form1.h"
#include "widgetprompter.h"

#include "common/apppaths.h"
#include "common/appstate.h"
#include "common/singleinstance.h"
#include "common/systemclock.h"
#include "common/systemlog.h"
#include "playback/belltable.h"
#include "playback/gstmediaplayer.h"
#include "settings/inifile.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

BellApplication::BellApplication(const QStringList &arguments, QObject *parent)
    : QObject(parent), m_arguments(arguments)
{}

BellApplication::~BellApplication()
{
    delete m_form1;
    delete m_context.player;
    delete m_context.settings;
    delete m_context.prompter;
    delete m_context.state;
}

void BellApplication::loadTranslations(QApplication &application)
{
    auto *translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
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
        m_context.prompter->message(QStringLiteral("该程序已经运行!"));
        return false;
    }

    m_context.state->IniPath = AppPaths::join(folder, QStringLiteral("bell.ini"));
    m_context.state->DataPath = AppPaths::join(folder, QStringLiteral("data.dat"));
    createServices();

    m_form1 = new Form1(m_context, m_bells);
    connectParts();
    m_form1->start();
    return true;
}

// Everything the main window hands over is connected before its start-up
// runs, since the start-up itself already raises some of it.
void BellApplication::connectParts()
{
    connect(m_form1, &Form1::errorRequested, this, [this] {
        auto *error =
            qobject_cast<ErrorWindow *>(m_form1->registeredWindow(QStringLiteral("error")));
        if (!error) {
            error = new ErrorWindow(m_context.log, m_form1);
            m_form1->registerWindow(QStringLiteral("error"), error);
        }
        error->showLog();
    });
}

void BellApplication::createServices()
{
    m_context.clock = new SystemClock(this);
    m_context.log = new SystemLog(m_context.clock, this);
    m_context.settings = new IniFile(m_context.state->IniPath);
    m_context.player = new GstMediaPlayer;
    m_bells = new BellTable(this);
}
