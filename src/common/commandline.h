#pragma once

#include <QString>
#include <QStringList>

// The program's command line. --help and --version are answered before
// anything else starts: no window, no folder made or read.
namespace CommandLine {

enum class Action { Run, Help, Version };

// What the arguments (the program's name first) ask for.
Action action(const QStringList &arguments);

// The language of the windows: "zh_CN" or "en". --lang zh_CN|en (also
// --lang=...) decides; without it the desktop's language does: Chinese for
// any Chinese locale and for the C locale, English for every other.
QString language(const QStringList &arguments, const QString &desktopLocale);

// The text --help prints, in Chinese and English.
QString helpText();
// "zorvane-bell 2.0.3".
QString versionLine();

} // namespace CommandLine
