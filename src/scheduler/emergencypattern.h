#pragma once

#include <QString>
#include <QStringList>

class IniFile;

// The four signals of an emergency, each also sounded as a drill.
enum class SignalKind { Evacuate = 0, Lockdown = 1, Shelter = 2, AllClear = 3 };

// How a signal sounds: its file, an on/off rhythm and how often it sounds.
// Kept in bell.ini's section "紧急信号", one group of keys per signal
// (evacuate_file, evacuate_on, evacuate_off, evacuate_times, ...), together
// with the signal's minimum master volume and the key combination that opens
// the emergency window. Read without writing anything back: the operator may
// leave out any key, which then takes its default.
struct EmergencyPattern
{
    static constexpr int KindCount = 4;

    SignalKind kind = SignalKind::Evacuate;
    QString file;       // as bell.ini holds it; "" sounds the program's own tone
    int onSeconds = 0;  // sounding, then
    int offSeconds = 0; // silent (0: the next sounding follows at once)
    int times = 0;      // soundings before the signal ends by itself; 0 until cancelled

    static QString section() { return QStringLiteral("紧急信号"); }
    // 疏散, 封闭, 就地避险, 解除
    static QString name(SignalKind kind);
    // The same in the language of the windows (the log keeps the names above).
    static QString shownName(SignalKind kind);
    // The key prefix: evacuate, lockdown, shelter, allclear.
    static QString keyOf(SignalKind kind);
    static SignalKind kindAt(int index) { return SignalKind(index); }

    static EmergencyPattern defaults(SignalKind kind);
    // The pattern as bell.ini gives it. A rhythm that cannot sound (no number,
    // 0 s or less on, a negative pause, a negative count) takes the default
    // rhythm; problems gets a line saying so.
    static EmergencyPattern read(const IniFile &settings, SignalKind kind,
                                 QStringList *problems = nullptr);
    void write(IniFile &settings) const;

    // The minimum master volume of a signal in percent, 1 .. 100 (default 100).
    static int level(const IniFile &settings);
    static void writeLevel(IniFile &settings, int percent);
    // The key combination that opens the emergency window, in Qt's portable
    // text form ("Ctrl+Alt+J"); "" for none.
    static QString hotkey(const IniFile &settings);
    static void writeHotkey(IniFile &settings, const QString &keys);
    static QString defaultHotkey() { return QStringLiteral("Ctrl+Alt+J"); }
};
