#pragma once

#include <QString>

// The program-wide variables every part of the bell system reads. Flags are
// -1/0 unless noted; the names are the ones the whole team uses.
struct AppState
{
    QString IniPath;  // program folder + "/bell.ini"
    QString DataPath; // program folder + "/data.dat"
    QString VersionText;

    // 1 ask before closing, 8 close without asking, 4 the shutdown countdown ran out.
    qint16 ExitMode = 1;
    qint16 ShutdownAfterPlan = 0; // -1 on, 0 off
    qint16 IncludeSubfolders = 0; // 1/0
    qint16 PlayInOrder = 0;       // 1/0
    QString CurrentPlan;
    qint16 SetupPage = 1; // 1 bells, 2 options, 3 holidays

    qint32 MasterVolume = 0;
    qint16 VolumeControlOn = 0;
    qint16 VolumeLocked = 0;
};

// "版本:2.0.3" from the build's version numbers.
QString versionText();
