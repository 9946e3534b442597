#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Null sinks of a test's own on the test's PulseAudio server (the one
// scripts/sound-env.sh starts), one per zone, each recorded through its
// monitor ("NAME.monitor"). Loaded with pactl, unloaded by their module
// numbers when the test removes one or ends; the server's own sinks stay
// as they are.
class ZoneSinks final
{
public:
    ZoneSinks() = default;
    ~ZoneSinks();
    ZoneSinks(const ZoneSinks &) = delete;
    ZoneSinks &operator=(const ZoneSinks &) = delete;

    // False, with errorString(), when pactl could not load one.
    bool load(const QStringList &names);
    // Takes a sink away, as a sound card unplugged.
    bool remove(const QString &name);
    QString errorString() const { return m_error; }

private:
    QMap<QString, QString> m_modules; // sink name -> module number
    QString m_error;
};
