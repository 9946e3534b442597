#pragma once

#include "system/mixer.h"

#include <QList>

#include <memory>

// A mixer in memory for logic tests. Its state is shared with the test, which
// keeps a handle while the code under test owns the mixer.
class FakeMixer final : public Mixer
{
public:
    struct Control
    {
        int openResult = 0; // non-zero: no volume control
        quint32 maximum = 65536;
        quint32 level = 0;
        bool failReads = false;
        QList<quint32> writes; // every value written, in order
        int opened = 0;        // mixers made by the factory
    };

    explicit FakeMixer(std::shared_ptr<Control> control) : m_control(std::move(control)) {}

    int open() override { return m_control->openResult; }
    quint32 minimum() const override { return 0; }
    quint32 maximum() const override { return m_control->maximum; }
    bool value(quint32 *value) override
    {
        if (m_control->failReads)
            return false;
        *value = m_control->level;
        return true;
    }
    bool setValue(quint32 value) override
    {
        m_control->writes.append(value);
        m_control->level = value;
        return true;
    }
    QString errorString() const override { return QStringLiteral("fake mixer: no control"); }

    // A factory for MasterVolumeControl handing out mixers over control.
    static auto factory(const std::shared_ptr<Control> &control)
    {
        return [control] {
            ++control->opened;
            return std::unique_ptr<Mixer>(new FakeMixer(control));
        };
    }

private:
    std::shared_ptr<Control> m_control;
};
