/*
 * Builds the main window's column of operator controls and links them to the bell table, the
 * settings and the master volume. The parts are placed at fixed positions straight on the window
 * and stay hidden until setVisible shows them together. Button clicks mostly leave as signals for
 * others to act on, whereas the tick boxes write to the settings and the bell table, and the
 * volume controls call MasterVolumeControl directly. Changes in the bell table and the master
 * volume travel the other way, through showBells and showVolume.
 */
#include "controlpanel.h"

#include "ui/accessiblenames.h"

#include "controls.h"
#include "volumeslider.h"

#include "playback/belltable.h"
#include "playback/mediaplayer.h"
#include "settings/inifile.h"
#include "system/mastervolumecontrol.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSlider>

using Controls::addButton;
using Controls::addFrame;

ControlPanel::ControlPanel(QWidget *window, int left, int width, const BellContext &context,
                           BellTable *bells)
    : QObject(window), m_window(window), m_context(context), m_bells(bells)
{
    // Each part's top and height are fixed in its own build method, with six pixels between
    // neighbours: the first ends at 32 + 212 = 244 and the next starts at 250, then 368 and 374,
    // then 442 and 448. A change to one height means moving everything below it.
    buildManualFrame(left, width);
    buildManagementFrame(left, width);
    buildVolumeFrame(left, width);
    buildEmergencyButton(left, width);
    // Connected once the rows exist, since showBells writes straight into them. The bell buttons
    // have no text until it first runs.
    if (m_bells)
        connect(m_bells, &BellTable::changed, this, &ControlPanel::showBells);
}

void ControlPanel::setVisible(bool visible)
{
    // The panel is a QObject and not a widget, so hiding it would have no meaning: its parts
    // belong to the window and each is switched here.
    for (QGroupBox *frame : {m_manualFrame, m_managementFrame, m_volumeFrame})
        frame->setVisible(visible);
    m_emergency->setVisible(visible);
}

void ControlPanel::buildEmergencyButton(int left, int width)
{
    m_emergency = addButton(m_window, "CommandEmergency", tr("紧急"), QRect(left, 448, width, 28));
    m_emergency->setToolTip(tr("紧急信号与演练"));
    m_emergency->setStyleSheet(QStringLiteral(
        "QPushButton { background: #c0161b; color: white; font-weight: bold; border: 1px solid "
        "#ff5a5a; border-radius: 3px; } QPushButton:pressed { background: #8a0f12; }"));
    m_emergency->hide();
    connect(m_emergency, &QPushButton::clicked, this, &ControlPanel::emergencyRequested);
}

void ControlPanel::buildManualFrame(int left, int width)
{
    m_manualFrame = addFrame(m_window, "Frame2", tr("手动控制"), QRect(left, 32, width, 212));
    const int rowHeight = 30;
    for (int i = 0; i < 10; ++i) {
        // Bells count from 1, two to a row. For i = 3 this gives bell 4 in column 1, at x = 8 +
        // 102 = 110 and y = 22 + 30 = 52, with the tick box cc4 and the button Command7.
        const int number = i + 1;
        const int column = i % 2;
        const int y = 22 + (i / 2) * rowHeight;
        const int x = 8 + column * 102;

        auto *tick = new QCheckBox(m_manualFrame);
        tick->setObjectName(QStringLiteral("cc%1").arg(number));
        tick->setGeometry(x, y + 4, 18, 18);
        tick->setChecked(true);
        tick->setAccessibleName(tr("铃声%1可在计划中播放").arg(number));
        tick->setToolTip(tr("勾选允许刻铃声在计划中播放。"));
        // Uses clicked, not toggled: setChecked in showBells does not raise clicked, so showing
        // the table's state does not write it back to the settings.
        connect(tick, &QCheckBox::clicked, this,
                [this, number](bool ticked) { onBellTicked(number, ticked); });
        m_bellTicks[i] = tick;

        const QByteArray name = "Command" + QByteArray::number(number + 3);
        QPushButton *button =
            addButton(m_manualFrame, name.constData(), QString(), QRect(x + 20, y, 72, 26));
        // The path is looked up at the click, not when the panel is built, so a bell changed since
        // then plays its current file.
        connect(button, &QPushButton::clicked, this, [this, number] {
            if (m_bells)
                Q_EMIT playitem(m_bells->path(number), QString(), 1000, 100);
        });
        m_bellButtons[i] = button;
    }
    // Below the five rows: 22 + 150 + 4 = 176, while the last bell button ends at 142 + 26 = 168.
    const int y = 22 + 5 * rowHeight + 4;
    connect(addButton(m_manualFrame, "Command14", tr("文件播放"), QRect(8, y, 92, 26)),
            &QPushButton::clicked, this, &ControlPanel::filePlayRequested);
    connect(addButton(m_manualFrame, "Command15", tr("停止播放"), QRect(110, y, 92, 26)),
            &QPushButton::clicked, this, &ControlPanel::onStopPlay);
    m_manualFrame->hide();
}

void ControlPanel::buildManagementFrame(int left, int width)
{
    m_managementFrame = addFrame(m_window, "Frame4", tr("系统管理"), QRect(left, 250, width, 118));
    // Maps a grid cell to its rectangle inside the frame: at(2, 1) starts at x = 110, y = 84 and
    // ends at 110, within the frame's height of 118. A fourth row would not fit.
    const auto at = [](int row, int column) {
        return QRect(8 + column * 102, 22 + row * 31, 92, 26);
    };
    connect(addButton(m_managementFrame, "Command1", tr("铃声暂停"), at(0, 0)),
            &QPushButton::clicked, this, &ControlPanel::pauseresume);
    connect(addButton(m_managementFrame, "Command16", tr("临时调用"), at(0, 1)),
            &QPushButton::clicked, this, &ControlPanel::temporaryWeekdayRequested);
    connect(addButton(m_managementFrame, "Command2", tr("计划管理"), at(1, 0)),
            &QPushButton::clicked, this, [this] { Q_EMIT viewRequested(true); });
    connect(addButton(m_managementFrame, "Command3", tr("铃声设置"), at(1, 1)),
            &QPushButton::clicked, this, [this] { Q_EMIT setupRequested(1, true); });
    connect(addButton(m_managementFrame, "Command18", tr("选项"), at(2, 0)), &QPushButton::clicked,
            this, [this] { Q_EMIT setupRequested(2, true); });
    connect(addButton(m_managementFrame, "Command19", tr("节假设置"), at(2, 1)),
            &QPushButton::clicked, this, [this] { Q_EMIT setupRequested(3, true); });
    m_managementFrame->hide();
}

void ControlPanel::buildVolumeFrame(int left, int width)
{
    m_volumeFrame = addFrame(m_window, "Frame6", tr("主音量"), QRect(left, 374, width, 68));
    m_volumeSlider = new VolumeSlider(Qt::Horizontal, m_volumeFrame);
    m_volumeSlider->setObjectName(QStringLiteral("Slider1"));
    m_volumeSlider->setGeometry(10, 30, 128, 24);
    m_volumeSlider->setRange(0, MasterVolumeControl::SliderMaximum);
    m_volumeSlider->setSingleStep(1);
    m_volumeSlider->setPageStep(5);
    m_volumeSlider->setTickPosition(QSlider::TicksBelow);
    m_volumeSlider->setTickInterval(4);
    AccessibleNames::name(m_volumeSlider, tr("主音量"));

    m_volumeLock = addButton(m_volumeFrame, "Check1", tr("锁定"), QRect(148, 28, 54, 28));
    m_volumeLock->setCheckable(true);
    m_volumeLock->setChecked(true);
    m_volumeLock->setToolTip(tr("锁定系统主音量"));
    m_volumeFrame->hide();

    // Only the operator's moves and clicks go to the master volume; what the
    // program itself shows is set with the signals blocked.
    connect(m_volumeSlider, &QSlider::valueChanged, this, [this](int position) {
        if (m_volume && !m_volumeSlider->signalsBlocked())
            m_volume->moveSlider(position);
    });
    connect(m_volumeLock, &QPushButton::toggled, this, [this](bool ticked) {
        if (m_volume)
            m_volume->setLockTicked(ticked);
    });
}

void ControlPanel::showMasterVolume(MasterVolumeControl *volume)
{
    // The former object is cut off first, so its changes no longer reach the panel and passing the
    // same object twice does not connect it twice. With null the controls keep what they last
    // showed, and their handlers do nothing.
    if (m_volume)
        disconnect(m_volume, nullptr, this, nullptr);
    m_volume = volume;
    if (!volume)
        return;
    connect(volume, &MasterVolumeControl::changed, this, &ControlPanel::showVolume);
    showVolume();
}

void ControlPanel::showVolume()
{
    // Needs m_volume to be set: showMasterVolume calls this, and connects it to the changed
    // signal, only after its null test.
    const MasterVolumeControl &volume = *m_volume;
    // Both blockers hold until the method returns. Without them setValue and setChecked would
    // raise valueChanged and toggled, and the state just read would go back to MasterVolumeControl
    // as an operator's command.
    const QSignalBlocker blockSlider(m_volumeSlider);
    const QSignalBlocker blockLock(m_volumeLock);
    m_volumeSlider->setValue(volume.sliderPosition());
    m_volumeSlider->setEnabled(volume.sliderEnabled());
    // Volume control off: no level is known, and none is shown.
    m_volumeSlider->setLevelKnown(volume.state() != MasterVolumeControl::Disabled);
    m_volumeSlider->setToolTip(volume.frameToolTip());
    m_volumeFrame->setToolTip(volume.frameToolTip());
    m_volumeLock->setChecked(volume.lockTicked());
    m_volumeLock->setEnabled(volume.lockEnabled());
    m_volumeLock->setToolTip(volume.lockToolTip());
}

void ControlPanel::showBells(int number)
{
    if (!m_bells)
        return;
    // Number 0 refreshes every bell, 1 to Count just that one, and a number outside this range
    // changes nothing. Bell n sits at index n - 1, so Count must not exceed the ten rows that
    // buildManualFrame makes.
    for (int n = 1; n <= BellTable::Count; ++n) {
        if (number != 0 && n != number)
            continue;
        m_bellButtons[n - 1]->setText(m_bells->name(n));
        // The tick box shows no text of its own: it is named after its bell.
        m_bellTicks[n - 1]->setAccessibleName(tr("%1可在计划中播放").arg(m_bells->name(n)));
        m_bellTicks[n - 1]->setChecked(m_bells->allowInPlan(n));
    }
}

void ControlPanel::onBellTicked(int number, bool ticked)
{
    // Saved at once, even without a bell table; the table is told afterwards so that it agrees
    // with the saved value. Unticking bell 3 writes "0" under BellTable::key(3).
    m_context.settings->writeini(QStringLiteral("bell"), BellTable::key(number),
                                 ticked ? QStringLiteral("1") : QStringLiteral("0"));
    if (m_bells)
        m_bells->setAllowInPlan(number, ticked);
}

void ControlPanel::onStopPlay()
{
    MediaPlayer *player = m_context.player;
    if (player && player->playState() == MediaPlayer::Playing)
        player->stop();
    // Sent even when the shared player was idle, because zones with their own output play on
    // separate players that this method does not reach.
    Q_EMIT playStopped();
}
