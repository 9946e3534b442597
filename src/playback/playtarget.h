#pragma once

#include <QString>
#include <QStringList>

class IniFile;

// A play target is the text a schedule record plays: a bell key (bell1 ..
// bell10), or a sound file, playlist, folder or program, absolute or relative
// to the program folder. Targets written on Windows work here: "\" and "/"
// both separate folders, and a program's arguments begin at the first "/"
// that follows a blank (" /"), since a bare "/" separates folders on Linux.
namespace PlayTarget {

// What a target is, as parse() finds it.
enum Kind : qint16 { Missing = 0, Sound = 1, Folder = 2, Program = -1 };

// The stored form of a target typed or picked by the user: a bell's display
// name (read from section "bellname" on every call, first equal one wins)
// becomes its key; "program /args" keeps its arguments after one blank; any
// other path loses whatever follows " /".
QString tobellkey(const QString &text, IniFile &settings);

// The absolute form of a path: "" for a blank text; a Windows drive path
// ("x:...") through the drive map of bell.ini (see DriveMap), unchanged when
// the drive is not mapped; a network path ("\\...") unchanged; a Linux
// absolute path with its "\" made "/"; anything else under the program folder.
QString fullpath(const QString &text);

// A target examined once, to be passed on rather than examined again.
struct Parsed
{
    Kind kind = Missing;
    // The absolute form of the whole target (fullpath), as a sound or a
    // folder is played.
    QString full;
    // The absolute path examined: cut before " /", without one trailing
    // separator; a program's own path.
    QString path;
    // A program's arguments (the text from the "/" after the first blank,
    // split like a command line); empty for the other kinds.
    QStringList arguments;
};
Parsed parse(const QString &target);

// True when a file name ends in a program kind: .exe, .com, .bat or .sh.
bool isprogramname(const QString &name);

// How to start a program target: the program's absolute path and its
// arguments (the text from the "/" after the first blank, split like a
// command line).
struct ProgramCommand
{
    QString program;
    QStringList arguments;
};
ProgramCommand splitprogram(const QString &target);

// The index of the "/" that begins a program's arguments (the first "/" that
// follows a blank), or -1.
qsizetype argumentstart(const QString &text);

} // namespace PlayTarget
