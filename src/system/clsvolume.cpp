#include "clsvolume.h"

clsVolume::clsVolume(std::unique_ptr<Mixer> mixer) : m_mixer(std::move(mixer)) {}

void clsVolume::meOpenMixer()
{
    m_mixerErr = m_mixer->open();
    if (m_mixerErr != 0)
        return;
    m_minVolume = qint32(m_mixer->minimum());
    m_maxVolume = qint32(m_mixer->maximum());
}

qint32 clsVolume::prSpeakerVolume()
{
    quint32 value = 0;
    if (!m_mixer->value(&value))
        return 0;
    return qint32(value);
}

void clsVolume::setPrSpeakerVolume(qint32 value)
{
    const qint32 capped = value > m_maxVolume ? m_maxVolume : value;
    // A negative level has no meaning on an unsigned control: it reads as 0.
    m_mixer->setValue(quint32(qMax(capped, 0)));
}
