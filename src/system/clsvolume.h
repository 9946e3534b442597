#pragma once

#include "mixer.h"

#include <QtGlobal>

#include <memory>

// The master volume of the sound output, on the mixer's own scale (the
// default sink: 0 .. 65536). The mixer stays open while the object lives.
class clsVolume final
{
public:
    explicit clsVolume(std::unique_ptr<Mixer> mixer);
    clsVolume(const clsVolume &) = delete;
    clsVolume &operator=(const clsVolume &) = delete;

    // Opens the mixer and finds the master volume control.
    void meOpenMixer();
    // 0 when meOpenMixer succeeded, else the failing call's code.
    qint32 prMixerErr() const { return m_mixerErr; }
    // The control's range; 0 until found.
    qint32 prSpeakerMinVolume() const { return m_minVolume; }
    qint32 prSpeakerMaxVolume() const { return m_maxVolume; }
    // The control's value; a failed read counts as 0.
    qint32 prSpeakerVolume();
    // Writes value, capped at the maximum (no lower bound); a failure is ignored.
    void setPrSpeakerVolume(qint32 value);

    Mixer *mixer() const { return m_mixer.get(); }

private:
    std::unique_ptr<Mixer> m_mixer;
    qint32 m_mixerErr = 0;
    qint32 m_minVolume = 0;
    qint32 m_maxVolume = 0;
};
