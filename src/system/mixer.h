#pragma once

#include <QString>
#include <QtGlobal>

// The master volume control of the default sound output, with a numeric
// range. The PulseAudio implementation is the product; tests use a fake.
class Mixer
{
public:
    virtual ~Mixer() = default;

    // Finds the master volume control: 0, or a non-zero error code.
    virtual int open() = 0;
    // The control's range; 0 until open() succeeded.
    virtual quint32 minimum() const = 0;
    virtual quint32 maximum() const = 0;
    // False when the value could not be read or written.
    virtual bool value(quint32 *value) = 0;
    virtual bool setValue(quint32 value) = 0;
    // Why the last operation failed.
    virtual QString errorString() const = 0;
};
