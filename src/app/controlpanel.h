#pragma once

#include "common/bellcontext.h"

#include <QObject>
#include <QString>

#include <array>

class BellTable;
class MasterVolumeControl;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QSlider;
class VolumeSlider;
class QWidget;

// The main window's fold-out control panel: Frame2 (the ten bell buttons with
// their allow-in-plan ticks, "文件播放", "停止播放"), Frame4 (pause, the
// temporary weekday, the plans, bells, options and holidays) and Frame6 (the
// master volume). It builds its frames on the window and tells what the
// operator asked for by its signals; the window hands those on.
class ControlPanel final : public QObject
{
    Q_OBJECT
public:
    // The frames' left edge and width in the window.
    ControlPanel(QWidget *window, int left, int width, const BellContext &context,
                 BellTable *bells);

    void setVisible(bool visible);

    // The names on the bell buttons and the ticks: bell `number`, or all ten for 0.
    void showBells(int number);

    // Shows the master volume in Frame6 and hands it the operator's moves.
    void showMasterVolume(MasterVolumeControl *volume);
    MasterVolumeControl *masterVolume() const { return m_volume; }

Q_SIGNALS:
    // A play that is no schedule item: a bell button or "文件播放".
    void playitem(const QString &target, const QString &stoptime, int position, int volume);
    // "停止播放" stopped the bells' player: the zones' own outputs are to stop too.
    void playStopped();
    // "文件播放": the window asks for the file.
    void filePlayRequested();
    void pauseresume();
    void temporaryWeekdayRequested();
    void viewRequested(bool modal);
    // The settings window on a page: 1 bells, 2 options, 3 holidays.
    void setupRequested(qint16 page, bool modal);
    // The red "紧急" button: the emergency window is to open.
    void emergencyRequested();

private:
    void buildManualFrame(int left, int width);
    void buildManagementFrame(int left, int width);
    void buildVolumeFrame(int left, int width);
    void buildEmergencyButton(int left, int width);
    void showVolume();
    void onBellTicked(int number, bool ticked);
    void onStopPlay();

    QWidget *m_window;
    BellContext m_context;
    BellTable *m_bells;
    std::array<QPushButton *, 10> m_bellButtons{}; // Command4 .. Command13
    std::array<QCheckBox *, 10> m_bellTicks{};     // cc1 .. cc10
    QGroupBox *m_manualFrame = nullptr;            // Frame2
    QGroupBox *m_managementFrame = nullptr;        // Frame4
    QGroupBox *m_volumeFrame = nullptr;            // Frame6
    VolumeSlider *m_volumeSlider = nullptr;        // Slider1
    QPushButton *m_volumeLock = nullptr;           // Check1
    QPushButton *m_emergency = nullptr;            // "紧急"
    MasterVolumeControl *m_volume = nullptr;
};
