#pragma once

#include <QString>

// The desktop settings a bell PC needs so that it runs unattended: starting the
// program at log-on, logging the school's account on by itself, and keeping
// the desktop's own event sounds off the loudspeakers. Implementations touch
// only their own file or key; failures of the autostart and sound writers are
// silent, automatic logon tells the operator itself.
class SystemIntegration
{
public:
    virtual ~SystemIntegration() = default;

    // The autostart entry of the program at its present path, named "bell".
    virtual void setautorun() = 0;
    virtual void clearautorun() = 0;
    // Automatic logon of the current user. The password is never stored. False
    // after the operator has been shown why it could not be done.
    virtual bool setautologon(const QString &password) = 0;
    // The desktop's event sounds switched off.
    virtual void silentsounds() = 0;
    // The current login name, "" when it cannot be read.
    virtual QString getloginuser() = 0;

    // Whether this machine supports the feature (it enables its button).
    virtual bool supportsAutologon() const = 0;
    virtual bool supportsSilentSounds() const = 0;
};
