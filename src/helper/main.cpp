// zorvane-bell-helper: the two things the bell program needs an
// administrator's right for, run through pkexec under polkit actions of our own.
//
//   zorvane-bell-helper autologon on|off
//       The running display manager's (LightDM, SDDM) automatic logon for the
//       user who called pkexec (PKEXEC_UID), never root. Nothing else is written.
//   zorvane-bell-helper wake <seconds since 1970, UTC>|clear
//       The real-time clock's wake alarm: the old alarm cleared, the new one
//       written and read back.
//
// The installed program takes nothing else: no path, no file name, nothing from
// the environment but PKEXEC_UID. The build for tests reads the folder that
// stands in for "/" from ZORVANE_HELPER_ROOT (and the time from
// ZORVANE_HELPER_NOW); the installed one has no such seam.
#include "helpercommands.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    std::time_t now = std::time(nullptr);
#ifdef ZORVANE_HELPER_TESTABLE
    const QString root = qEnvironmentVariable("ZORVANE_HELPER_ROOT", QStringLiteral("/"));
    if (qEnvironmentVariableIsSet("ZORVANE_HELPER_NOW"))
        now = std::time_t(qgetenv("ZORVANE_HELPER_NOW").toLongLong());
#else
    const QString root = QStringLiteral("/");
    unsetenv("TZ"); // the machine's own time zone, whatever the caller had
#endif
    const HelperCommands::Result result =
        HelperCommands::run(arguments, root, qgetenv("PKEXEC_UID"), now);
    std::fputs(result.text.toUtf8().constData(), result.status == 0 ? stdout : stderr);
    std::fputc('\n', result.status == 0 ? stdout : stderr);
    return result.status;
}
