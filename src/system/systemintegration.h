#pragma once

#include "common/phrase.h"

#include <QString>

#include <functional>

// The desktop settings a bell PC needs so that it runs unattended: starting the
// program at log-on, logging the school's account on by itself, and keeping
// the desktop's own event sounds off the loudspeakers. Implementations touch
// only their own file or key; a failure of the autostart writer is silent,
// the others say what was done or why not.
class SystemIntegration
{
public:
    struct Outcome
    {
        bool done = false;
        Phrase text; // what was done, or why not: shown to the operator, logged in Chinese
    };
    using Finished = std::function<void(const Outcome &)>;

    virtual ~SystemIntegration() = default;

    // The autostart entry of the program at its present path, named "bell".
    virtual void setautorun() = 0;
    virtual void clearautorun() = 0;
    // Automatic logon of the current user switched on (or off), with the
    // system asking for an administrator's password where it needs one. The
    // work may wait for that: finished is called later, on this thread; it is
    // never called after the integration is gone.
    virtual void setautologon(bool on, const Finished &finished) = 0;
    // The desktop's event sounds switched off; done only when it took effect.
    virtual Outcome silentsounds() = 0;
    // The current login name, "" when it cannot be read.
    virtual QString getloginuser() = 0;

    // Whether this machine supports the feature (it enables its button), and
    // why not when it does not (the disabled button's tool tip).
    virtual bool supportsAutologon() const = 0;
    virtual bool supportsSilentSounds() const = 0;
    virtual QString autologonUnsupportedText() const = 0;
    virtual QString silentSoundsUnsupportedText() const = 0;
};
