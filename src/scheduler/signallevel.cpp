/*
 * Holds an output's volume up while a signal sounds and puts it back afterwards. raise() only
 * opens the mixer and works out the levels; the volume itself is first changed by keepUp(). An
 * open m_volume marks the raised state, and restore() ends it.
 */
#include "signallevel.h"

#include "system/clsvolume.h"

// Defined here, where clsVolume is a complete type: the unique_ptr has to be able to delete it,
// and the header only declares the class.
SignalLevel::SignalLevel() = default;
SignalLevel::~SignalLevel() = default;
SignalLevel::SignalLevel(SignalLevel &&) noexcept = default;
SignalLevel &SignalLevel::operator=(SignalLevel &&) noexcept = default;

bool SignalLevel::raise(std::unique_ptr<Mixer> mixer, int percent, qint32 levelBefore,
                        QString *error)
{
    if (m_volume)
        return true;
    auto volume = std::make_unique<clsVolume>(std::move(mixer));
    volume->meOpenMixer();
    if (volume->prMixerErr() != 0) {
        if (error)
            *error = volume->mixer()->errorString();
        return false;
    }
    // Taken over only once the mixer has opened without error, so a failed raise leaves the object
    // unchanged.
    m_volume = std::move(volume);
    // Multiplied in 64 bits, as maximum times percent may exceed 32. A maximum of 65535 at 80
    // percent gives 52428.
    m_levelWanted = qint32(qint64(m_volume->prSpeakerMaxVolume()) * percent / 100);
    m_levelBefore = levelBefore >= 0 ? levelBefore : m_volume->prSpeakerVolume();
    return true;
}

void SignalLevel::keepUp()
{
    if (m_volume && m_volume->prSpeakerVolume() < m_levelWanted)
        m_volume->setPrSpeakerVolume(m_levelWanted);
}

void SignalLevel::restore()
{
    // A level that was already at or above the wanted one is not written back.
    if (m_volume && m_levelBefore >= 0 && m_levelBefore < m_levelWanted)
        m_volume->setPrSpeakerVolume(m_levelBefore);
    m_volume.reset();
    m_levelBefore = -1;
}
