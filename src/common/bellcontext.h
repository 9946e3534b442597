#pragma once

struct AppState;
class Clock;
class Database;
class IniFile;
class MediaPlayer;
class PowerControl;
class Prompter;
class SystemIntegration;
class SystemLog;

// The services every part of the bell system works with. The program owns
// them (see the application start-up); tests fill in fakes where they need.
struct BellContext
{
    Clock *clock = nullptr;
    Prompter *prompter = nullptr;
    AppState *state = nullptr;
    SystemLog *log = nullptr;
    IniFile *settings = nullptr;
    MediaPlayer *player = nullptr;            // the playback player, MPlayer1
    MediaPlayer *measuringPlayer = nullptr;   // reads lengths only, never heard
    Database *database = nullptr;             // data.dat, shared by every window
    PowerControl *power = nullptr;            // power-off and restart of the machine
    SystemIntegration *integration = nullptr; // autostart, automatic logon, event sounds
};
