#pragma once

#include "clsvolume.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

struct AppState;
class IniFile;
class SystemLog;

// The master volume of the main window's frame "主音量": the slider Slider1
// (0 .. 32, each step 2000 on the mixer's scale), the lock box Check1 and the
// frame's state, kept here so that the window only shows them. Holds the one
// clsVolume object while volume control is on; a locked level is put back
// before every play.
class MasterVolumeControl final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MasterVolumeControl)
public:
    using MixerFactory = std::function<std::unique_ptr<Mixer>()>;

    enum State { Unlocked = 1, Locked = 2, Disabled = 3 };
    static constexpr int SliderMaximum = 32;
    static constexpr int Step = 2000;

    MasterVolumeControl(AppState *state, IniFile *settings, SystemLog *log, MixerFactory factory,
                        QObject *parent = nullptr);
    ~MasterVolumeControl() override;

    // Volume control switched on or off: at start-up and by the options' OK.
    void initvolume(bool on);
    // Shows state 1 (unlocked), 2 (locked) or 3 (disabled); other values do nothing.
    void showvolumelock(int state);
    // The operator ticked or unticked the lock box.
    void setLockTicked(bool ticked);
    // The operator moved the slider: the master volume follows at once.
    void moveSlider(int position);
    // Before every play: the locked level again, when locked and available.
    void reapplyLockedVolume();
    // The same for another output (a zone's sink): its volume set to the
    // locked level too. Nothing when unlocked or switched off.
    void reapplyLockedVolume(Mixer &output) const;
    // At exit: the mixer object goes.
    void release();

    // The slider position for a level: the fraction of level / 2000 dropped.
    static int positionFor(qint32 level) { return level / Step; }

    int state() const { return m_state; }
    int sliderPosition() const { return m_sliderPosition; }
    bool lockTicked() const { return m_lockTicked; }
    bool lockEnabled() const { return m_state != Disabled; }
    bool sliderEnabled() const { return m_state == Unlocked; }
    QString frameToolTip() const; // Frame6 and Slider1
    QString lockToolTip() const;  // Check1
    clsVolume *masterVolume() const { return m_masterVolume.get(); }

Q_SIGNALS:
    // Something the frame shows changed.
    void changed();

private:
    void lockChanged(bool ticked);
    int lockedPosition();
    void setSliderPosition(int position);

    AppState *m_appState;
    IniFile *m_settings;
    SystemLog *m_log;
    MixerFactory m_factory;
    std::unique_ptr<clsVolume> m_masterVolume;
    int m_state = Disabled;
    int m_sliderPosition = 0;
    bool m_lockTicked = true; // ticked when the window is created
};
