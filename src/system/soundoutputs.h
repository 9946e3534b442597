#pragma once

#include "settings/zone.h"

#include <QString>

// Whether a zone's output is there to be played on: its PulseAudio sink
// known to the sound server, its Snapcast pipe a FIFO. Asks the sound server
// with a short time-out.
class SoundOutputs final
{
public:
    static constexpr int TimeoutMs = 500;

    // "" when the output is there; else why not, in the operator's words.
    static QString problem(const Zone &zone);
};
