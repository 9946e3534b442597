/*
 * Gathers what UnattendedCheck needs to know about this machine into one Environment. The program
 * folder comes from the caller; autostart path, user and time are read once, when ofThisMachine
 * runs, and root keeps its default. Sound, automatic logon, rights and zone outputs are handed
 * over as callables, so the system is asked about them only when the check calls them.
 */
#include "unattendedenvironment.h"

#include "common/threadpriority.h"
#include "system/linuxsystemintegration.h"
#include "system/pulsemixer.h"
#include "system/soundoutputs.h"

#include <QCoreApplication>

#include <sys/resource.h>
#include <unistd.h>

#include <memory>

namespace UnattendedEnvironment {

// What the playback threads got from RealtimeKit, else the same rights
// ThreadPriority uses: root, or rtprio / nice limits.
QString timelyRights()
{
    // An empty result here means that no source gave a raised level, the opposite sense of the
    // other callables, where empty means all is well. The first source that holds decides.
    switch (ThreadPriority::obtained()) {
    case ThreadPriority::Obtained::RealTimeByRealtimeKit:
        return QCoreApplication::translate("UnattendedEnvironment", "实时优先级（RealtimeKit）");
    case ThreadPriority::Obtained::HighByRealtimeKit:
        return QCoreApplication::translate("UnattendedEnvironment", "提高的优先级（RealtimeKit）");
    default:
        break;
    }
    // Root is not held back by the two limits below, so it is answered before they are read.
    if (geteuid() == 0)
        return QCoreApplication::translate("UnattendedEnvironment", "实时优先级（root）");
    // Both queries look at rlim_cur, the soft limit, which is the one in force. For a nice of -11
    // the second test needs at least 20 - (-11) = 31.
    rlimit limit{};
    if (getrlimit(RLIMIT_RTPRIO, &limit) == 0 &&
        (limit.rlim_cur == RLIM_INFINITY ||
         limit.rlim_cur >= rlim_t(ThreadPriority::PlaybackRealTimePriority)))
        return QCoreApplication::translate("UnattendedEnvironment", "实时优先级（rtprio %1）")
            .arg(ThreadPriority::PlaybackRealTimePriority);
    // RLIMIT_NICE is 20 - the lowest nice value allowed.
    if (getrlimit(RLIMIT_NICE, &limit) == 0 &&
        (limit.rlim_cur == RLIM_INFINITY ||
         limit.rlim_cur >= rlim_t(20 - ThreadPriority::RaisedNice)))
        return QCoreApplication::translate("UnattendedEnvironment", "提高的优先级（nice %1）")
            .arg(ThreadPriority::RaisedNice);
    return QString();
}

UnattendedCheck::Environment ofThisMachine(const QString &programFolder)
{
    UnattendedCheck::Environment environment;
    environment.programFolder = programFolder;
    environment.autostartFile = LinuxSystemIntegration::autostartFile();
    environment.now = QDateTime::currentDateTime();
    LinuxSystemIntegration::Options options;
    // Shared, because the autologon callable keeps the object alive after this function returns,
    // and std::function needs captures it can copy.
    auto integration = std::make_shared<LinuxSystemIntegration>(options);
    environment.user = integration->getloginuser();
    const QString user = environment.user;
    environment.autologon = [integration, user] { return integration->autologonStatus(user); };
    // A new mixer for each call, so the answer describes the output at that moment.
    environment.soundOutput = [] {
        PulseMixer mixer;
        if (mixer.open() != 0)
            return QCoreApplication::translate("UnattendedEnvironment", "没有可用的声音输出（%1）")
                .arg(mixer.errorString());
        quint32 value = 0;
        if (!mixer.value(&value))
            return QCoreApplication::translate("UnattendedEnvironment", "读不到音量（%1）")
                .arg(mixer.errorString());
        if (value == mixer.minimum())
            return QCoreApplication::translate("UnattendedEnvironment", "音量为 0");
        return QString();
    };
    environment.timelyRights = timelyRights;
    environment.zoneOutput = &SoundOutputs::problem;
    return environment;
}

} // namespace UnattendedEnvironment
