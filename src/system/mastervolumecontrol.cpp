/*
 * Keeps the slider, the lock box and the mixer's master level in step, and stores the lock in the
 * settings. initvolume opens the mixer and picks the starting state; showvolumelock sets that
 * state and, when the tick must change, runs lockChanged, which calls it back. AppState carries
 * the result as flags, with -1 for on and 0 for off. The mixer object may be gone at any time
 * after release, so methods that can run then test the pointer.
 */
#include "mastervolumecontrol.h"

#include "common/appstate.h"
#include "common/systemlog.h"
#include "settings/inifile.h"

#include <QCoreApplication>
#include <QDebug>

#include <cmath>

namespace {

const QString Section = QStringLiteral("cs");
const QString LockKey = QStringLiteral("lockvol");
const QString VolumeKey = QStringLiteral("volume");

QString disabledText()
{
    return QCoreApplication::translate("MasterVolumeControl", "已禁用");
}
} // namespace

MasterVolumeControl::MasterVolumeControl(AppState *state, IniFile *settings, SystemLog *log,
                                         MixerFactory factory, QObject *parent)
    : QObject(parent), m_appState(state), m_settings(settings), m_log(log),
      m_factory(std::move(factory))
{}

MasterVolumeControl::~MasterVolumeControl() = default;

void MasterVolumeControl::initvolume(bool on)
{
    if (!on) {
        showvolumelock(Disabled);
        if (m_appState->VolumeControlOn == 0)
            return;
        m_masterVolume.reset();
        m_appState->VolumeControlOn = 0;
        return;
    }
    // Already on: the open mixer, the slider and the lock stay untouched.
    if (m_appState->VolumeControlOn == -1)
        return;

    m_masterVolume = std::make_unique<clsVolume>(m_factory());
    m_masterVolume->meOpenMixer();
    if (m_masterVolume->prMixerErr() != 0) {
        // The error text comes from the mixer, so it must be read before the reset below.
        qWarning().noquote() << "zorvane-bell: master volume unavailable:"
                             << m_masterVolume->mixer()->errorString();
        m_masterVolume.reset();
        m_appState->VolumeControlOn = 0;
        showvolumelock(Disabled);
        m_log->addLine(QStringLiteral("：未能取得音量控制，已禁用!"));
        return;
    }

    int state = Unlocked;
    if (!IniFile::readsAsOne(m_settings->readini(Section, LockKey))) {
        setSliderPosition(positionFor(m_masterVolume->prSpeakerVolume()));
        m_appState->VolumeLocked = 0;
    } else {
        // The position must be set before the next line, which computes the level from it:
        // position 20 gives 40000.
        setSliderPosition(lockedPosition());
        m_masterVolume->setPrSpeakerVolume(m_sliderPosition * Step);
        m_appState->VolumeLocked = -1;
        state = Locked;
    }
    // The box starts ticked, so a first start in the unlocked state changes the tick and runs
    // lockChanged, which also writes lockvol as 0. A first start in the locked state changes no
    // tick and writes nothing.
    showvolumelock(state);
    m_appState->VolumeControlOn = -1;
}

// `volume` as a whole number, held to the slider's range; a value that is no
// number keeps the present level rather than silencing the loudspeakers.
int MasterVolumeControl::lockedPosition()
{
    bool ok = false;
    const double stored = m_settings->readini(Section, VolumeKey).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(stored))
        return qBound(0, positionFor(m_masterVolume->prSpeakerVolume()), SliderMaximum);
    // Bounded before the conversion, since a huge double does not fit an int: 12.6 gives 13, 40
    // gives 32 and -3 gives 0.
    return int(qBound(0.0, std::round(stored), double(SliderMaximum)));
}

void MasterVolumeControl::showvolumelock(int state)
{
    if (state < Unlocked || state > Disabled)
        return;
    m_state = state;
    Q_EMIT changed();
    // Disabling leaves the tick and the stored lock alone.
    if (state == Disabled)
        return;
    const bool ticked = state == Locked;
    if (ticked != m_lockTicked) {
        // Set before lockChanged, which calls this method again; the tick then matches and the
        // recursion ends.
        m_lockTicked = ticked;
        Q_EMIT changed();
        lockChanged(ticked);
    }
}

void MasterVolumeControl::setLockTicked(bool ticked)
{
    if (ticked == m_lockTicked || !lockEnabled())
        return;
    m_lockTicked = ticked;
    Q_EMIT changed();
    lockChanged(ticked);
}

// The lock box's change, whether the operator or showvolumelock made it.
void MasterVolumeControl::lockChanged(bool ticked)
{
    // The slider stays where it is, and its position becomes the level that reapplyLockedVolume
    // restores.
    if (ticked) {
        showvolumelock(Locked);
        m_appState->VolumeLocked = -1;
        m_settings->writeini(Section, LockKey, QStringLiteral("1"));
        return;
    }
    // The slider takes up the mixer's present level, which may have changed elsewhere while
    // locked.
    if (m_masterVolume)
        setSliderPosition(positionFor(m_masterVolume->prSpeakerVolume()));
    showvolumelock(Unlocked);
    m_appState->VolumeLocked = 0;
    m_settings->writeini(Section, LockKey, QStringLiteral("0"));
}

void MasterVolumeControl::moveSlider(int position)
{
    position = qBound(0, position, SliderMaximum);
    if (m_state != Unlocked)
        return;
    setSliderPosition(position);
    // Position 32 gives 64000, slightly below the mixer's maximum.
    if (m_masterVolume)
        m_masterVolume->setPrSpeakerVolume(position * Step);
}

void MasterVolumeControl::reapplyLockedVolume()
{
    if (m_appState->VolumeLocked == 0 || m_appState->VolumeControlOn == 0 || !m_masterVolume)
        return;
    m_masterVolume->setPrSpeakerVolume(m_sliderPosition * Step);
}

void MasterVolumeControl::release()
{
    // VolumeControlOn keeps its value, so the flag alone does not tell whether a mixer is there.
    m_masterVolume.reset();
}

void MasterVolumeControl::setSliderPosition(int position)
{
    // A level the mixer shows above 32 steps (its maximum is 65536) shows as 32.
    position = qBound(0, position, SliderMaximum);
    if (position == m_sliderPosition)
        return;
    m_sliderPosition = position;
    Q_EMIT changed();
}

QString MasterVolumeControl::frameToolTip() const
{
    return m_state == Disabled ? disabledText() : QString();
}

QString MasterVolumeControl::lockToolTip() const
{
    switch (m_state) {
    case Unlocked:
        return QCoreApplication::translate("MasterVolumeControl", "锁定系统主音量");
    case Locked:
        return QCoreApplication::translate("MasterVolumeControl", "系统主音量已锁定");
    default:
        return disabledText();
    }
}
