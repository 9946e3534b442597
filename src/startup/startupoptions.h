#pragma once

#include <QString>

#include <functional>

struct AppState;
class IniFile;

// The general options the program copies from bell.ini while it starts, in
// the order it reads them: section cs, keys colsej, zdir, sequence, auto,
// csound (before the main window loads), then min and volumecon (while it
// loads). Keys compared as text must be exactly "1"; keys compared as numbers
// are converted first, so "1.0" counts as 1.
namespace StartupOptions {

inline const QString Section = QStringLiteral("cs");

struct Integration
{
    std::function<void(const QString &entryName)> setautorun; // start with the desktop
    std::function<void()> silentsounds;                       // desktop event sounds off
};

// colsej, zdir, sequence into state (writing "0" back unless "1"), then
// auto and csound, calling the integration when they read "1".
void readGeneral(IniFile &settings, AppState &state, const Integration &integration = {});

// min: true to start hidden in the tray. Writes "0" unless numerically 1.
bool readStartHidden(IniFile &settings);

// volumecon: true when the master-volume control is to be switched on.
bool readVolumeControl(IniFile &settings);

// A value converted to a number equals 1 ("1", "1.0", " 1"); empty text or
// text that is not a number does not.
bool isNumberOne(const QString &value);

} // namespace StartupOptions
