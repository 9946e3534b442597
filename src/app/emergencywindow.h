#pragma once

#include "scheduler/emergencypattern.h"

#include <QWidget>

class EmergencySignal;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

// The small always-on-top window of the emergency signals: the four signals,
// each with its drill, and "停止信号". What it shows of the signal sounding
// follows the signal. In a school with zones a tick box per zone chooses
// where a signal sounds, every zone ticked at each opening. Opened from the
// control panel, the tray or the key combination; source names the opener
// for the log.
class EmergencyWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmergencyWindow)
public:
    explicit EmergencyWindow(EmergencySignal *signal, QWidget *parent = nullptr);

    // Shown on top and in front, as opened by source.
    void open(const QString &source);
    QString source() const { return m_source; }

    // Button objectNames: signal_evacuate, drill_evacuate, ..., stopSignal;
    // the zones' tick boxes signalZone1, signalZone2, ...
    static QString buttonName(SignalKind kind, bool drill);

Q_SIGNALS:
    void settingsRequested();

private:
    void showSignal();
    void showZones();
    void enableSignals();
    // The zones ticked; none when every zone is.
    QStringList chosenZones() const;
    QPushButton *signalButton(SignalKind kind, bool drill);

    EmergencySignal *m_signal;
    QString m_source;
    QLabel *m_state = nullptr;
    QWidget *m_zoneRow = nullptr;
    QHBoxLayout *m_zoneLayout = nullptr;
    QStringList m_zoneNames; // the school's zones, a tick box each
    QList<QCheckBox *> m_zoneTicks;
    QList<QPushButton *> m_signalButtons;
    QPushButton *m_stop = nullptr;
};
