#include "app/bellapplication.h"
#include "app/programlife.h"
#include "data/legacyimportcommand.h"

#include "common/apppaths.h"
#include "common/commandline.h"
#include "startup/unattendedcheck.h"
#include "startup/unattendedenvironment.h"
#include "ui/languages.h"

#include <QApplication>
#include <QLocale>
#include <QStyle>

#include <cstdio>

namespace {

QStringList argumentList(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    // Answered before Qt starts: no display is needed and no folder is touched.
    switch (CommandLine::action(argumentList(argc, argv))) {
    case CommandLine::Action::Help:
        std::fputs(CommandLine::helpText().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::fputs((CommandLine::versionLine() + QLatin1Char('\n')).toLocal8Bit().constData(),
                   stdout);
        return 0;
    case CommandLine::Action::Check: {
        QCoreApplication core(argc, argv);
        Languages::install(
            CommandLine::language(QCoreApplication::arguments(), QLocale::system().name()), &core);
        const QString folder = AppPaths::resolveProgramFolder(
            QCoreApplication::arguments(), QCoreApplication::applicationDirPath());
        const QList<UnattendedCheck::Line> lines =
            UnattendedCheck(UnattendedEnvironment::ofThisMachine(folder)).run();
        std::fputs(UnattendedCheck::text(lines).toLocal8Bit().constData(), stdout);
        return UnattendedCheck::allReady(lines) ? 0 : 1;
    }
    case CommandLine::Action::Run:
        break;
    }
    // Forms that open no window: the import of an old data file and its reader.
    if (const std::optional<int> status = LegacyImportCommand::run(argc, argv))
        return *status;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zorvane-bell"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The program lives on in the tray with no window shown; only the main
    // window's exit ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    BellApplication::loadTranslations(application);

    BellApplication bell(QApplication::arguments());
    if (!bell.start())
        return 0;
    // exit, not quit: every window is closed already, none is to be asked again.
    QObject::connect(
        bell.life(), &ProgramLife::unloaded, &application, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    return QApplication::exec();
}
