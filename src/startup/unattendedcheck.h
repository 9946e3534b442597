#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

struct Zone;

// "无人值守检查": what an unattended bell PC needs, each with a green or red
// mark and, when red, how to fix it. The window, the tray and
// `zorvane-bell --check` show the same lines.
class UnattendedCheck final
{
    Q_DECLARE_TR_FUNCTIONS(UnattendedCheck)

public:
    struct Line
    {
        bool ok = false;
        QString item;   // "自动登录"
        QString detail; // what was found
        QString fix;    // how to make a red line green
    };

    // What the check looks at. Everything has a default for this machine;
    // tests give a scratch root and their own answers.
    struct Environment
    {
        QString root = QStringLiteral("/"); // display manager, clock, /etc/adjtime
        QString programFolder;              // bell.ini, data.dat, log/
        QString autostartFile;
        QString user;
        QDateTime now;
        // "" when the sound output is present and audible, else why not.
        std::function<QString()> soundOutput;
        // Whether automatic logon is set for user with the running display
        // manager (GDM asks AccountsService): "" when it is, else why not.
        std::function<QString()> autologon;
        // The level the bells' threads can get: "" when none can be raised.
        std::function<QString()> timelyRights;
        // "" when a zone's output is there, else why not (SoundOutputs).
        std::function<QString(const Zone &)> zoneOutput;
    };

    explicit UnattendedCheck(Environment environment);

    QList<Line> run() const;
    static bool allReady(const QList<Line> &lines);
    // One line each: "✔ 自动登录：…" or "✘ 自动登录：…  解决：…".
    static QString text(const QList<Line> &lines);

    // The real-time clock's wake alarm under root, invalid when none is set.
    static QDateTime wakeAlarm(const QString &root);

private:
    Line autostart() const;
    Line autologon() const;
    Line wake() const;
    Line sound() const;
    QList<Line> zones() const;
    Line rights() const;
    Line dataFile() const;
    Line logFolder() const;
    Line targets() const;
    Line nextBell() const;

    Environment m_env;
};
