#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ctime>

// What zorvane-bell-helper does, on a system found under root ("/" when
// installed, a scratch folder in tests).
namespace HelperCommands {

struct Result
{
    int status = 0; // 0 done, 1 refused or failed, 2 bad arguments
    QString text;   // one line: what was done, or why not
};

// callerUid is PKEXEC_UID as pkexec set it; now the time in seconds since 1970.
Result run(const QStringList &arguments, const QString &root, const QByteArray &callerUid,
           std::time_t now);

// A year and a day: a wake time further ahead is refused.
constexpr std::time_t LongestWakeAhead = 366 * 24 * 3600;

} // namespace HelperCommands
