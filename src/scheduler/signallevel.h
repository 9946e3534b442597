#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

class Mixer;
class clsVolume;

// The volume of one output while a signal sounds there: raised to at least
// the signal's level whatever the volume lock says, kept there at every
// sounding (the lock or the operator may lower it meanwhile), and put back
// when the signal ends.
class SignalLevel final
{
public:
    SignalLevel();
    ~SignalLevel();
    SignalLevel(SignalLevel &&) noexcept;
    SignalLevel &operator=(SignalLevel &&) noexcept;

    // Opens mixer and notes its level before the signal (unless levelBefore,
    // kept from before a restart, is given). False, with the mixer's reason,
    // when the output's volume cannot be set. A level already raised stays.
    bool raise(std::unique_ptr<Mixer> mixer, int percent, qint32 levelBefore, QString *error);
    bool isRaised() const { return m_volume != nullptr; }
    void keepUp();
    // Back to the level before, when the signal raised it; the mixer is closed.
    void restore();
    // -1 when unknown.
    qint32 levelBefore() const { return m_levelBefore; }

private:
    std::unique_ptr<clsVolume> m_volume;
    qint32 m_levelBefore = -1;
    qint32 m_levelWanted = 0;
};
