/*
 * Builds the window that starts and stops emergency signals and shows the one sounding. A click on
 * a signal button sends its kind, the drill flag, the current source and the ticked zones to
 * EmergencySignal; the window does not assume success but waits for changed, on which showSignal
 * redraws the state line and the stop button. The zone ticks are built anew whenever open finds
 * the window hidden, and enableSignals keeps the signal buttons off while zones exist and none is
 * ticked.
 */
#include "emergencywindow.h"

#include "scheduler/emergencysignal.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString RealStyle = QStringLiteral(
    "QPushButton { background: #c0161b; color: white; font-size: 15pt; font-weight: bold; "
    "border: 1px solid #ff6060; border-radius: 4px; padding: 8px; }"
    "QPushButton:pressed { background: #8a0f12; }");
const QString AllClearStyle = QStringLiteral(
    "QPushButton { background: #1d7a2e; color: white; font-size: 15pt; font-weight: bold; "
    "border: 1px solid #5fc46f; border-radius: 4px; padding: 8px; }"
    "QPushButton:pressed { background: #135220; }");
const QString DrillStyle =
    QStringLiteral("QPushButton { background: #f3d27a; color: #3a2a00; border: 1px solid #c9a43c; "
                   "border-radius: 4px; padding: 4px; }");

} // namespace

EmergencyWindow::EmergencyWindow(EmergencySignal *signal, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_signal(signal)
{
    setObjectName(QStringLiteral("EmergencyWindow"));
    setWindowTitle(tr("紧急信号"));
    auto *layout = new QVBoxLayout(this);

    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("emergencyState"));
    m_state->setTextFormat(Qt::PlainText);
    m_state->setAlignment(Qt::AlignCenter);
    m_state->setWordWrap(true); // the zones a signal sounds in make it long
    m_state->setMinimumHeight(30);
    layout->addWidget(m_state);

    m_zoneRow = new QWidget(this);
    m_zoneLayout = new QHBoxLayout(m_zoneRow);
    m_zoneLayout->setContentsMargins(0, 0, 0, 0);
    m_zoneLayout->addWidget(new QLabel(tr("区域："), m_zoneRow));
    m_zoneLayout->addStretch();
    layout->addWidget(m_zoneRow);
    // Runs before the signal buttons exist, so its enableSignals call finds none to switch; they
    // start enabled, which fits zones that are all ticked.
    showZones();

    auto *grid = new QGridLayout;
    // One column per kind, with the real signal in row 0 and its drill right below in row 1.
    for (int index = 0; index < EmergencyPattern::KindCount; ++index) {
        const SignalKind kind = EmergencyPattern::kindAt(index);
        grid->addWidget(signalButton(kind, false), 0, index);
        grid->addWidget(signalButton(kind, true), 1, index);
    }
    layout->addLayout(grid);

    m_stop = new QPushButton(tr("停止信号"), this);
    m_stop->setObjectName(QStringLiteral("stopSignal"));
    m_stop->setMinimumHeight(36);
    // m_source is read at the click, so the stop is put down to whoever opened the window last.
    connect(m_stop, &QPushButton::clicked, this, [this] { m_signal->stop(m_source); });
    layout->addWidget(m_stop);

    auto *settings = new QPushButton(tr("信号设置..."), this);
    settings->setObjectName(QStringLiteral("signalSettings"));
    settings->setFlat(true);
    connect(settings, &QPushButton::clicked, this, &EmergencyWindow::settingsRequested);
    layout->addWidget(settings, 0, Qt::AlignRight);

    connect(m_signal, &EmergencySignal::changed, this, &EmergencyWindow::showSignal);
    showSignal();
}

QString EmergencyWindow::buttonName(SignalKind kind, bool drill)
{
    return (drill ? QStringLiteral("drill_") : QStringLiteral("signal_")) +
           EmergencyPattern::keyOf(kind);
}

QPushButton *EmergencyWindow::signalButton(SignalKind kind, bool drill)
{
    auto *button = new QPushButton(EmergencySignal::shownSignalName(kind, drill), this);
    button->setObjectName(buttonName(kind, drill));
    // The drill test comes first, so a drill of AllClear looks like the other drills and not like
    // the green real one.
    button->setStyleSheet(drill ? DrillStyle
                                : (kind == SignalKind::AllClear ? AllClearStyle : RealStyle));
    button->setMinimumWidth(96);
    // kind and drill are fixed per button, while source and zones are read at the moment of the
    // click.
    connect(button, &QPushButton::clicked, this,
            [this, kind, drill] { m_signal->request(kind, drill, m_source, chosenZones()); });
    m_signalButtons.append(button);
    return button;
}

void EmergencyWindow::open(const QString &source)
{
    m_source = source;
    // If the window is already up, only the source changes and it comes to the front: the
    // operator's ticks and the window's place are kept.
    if (!isVisible()) {
        showZones(); // the school's zones now, every one ticked
        // In the middle of the screen, where whoever opened it is looking.
        adjustSize();
        // Needs the size adjustSize has just set, since rect() gives the half width and height to
        // step back from the screen's centre.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
}

void EmergencyWindow::showSignal()
{
    const bool active = m_signal->isActive();
    m_state->setText(active ? m_signal->statusText() : tr("没有信号"));
    m_state->setStyleSheet(active ? QStringLiteral("background: #c0161b; color: white; "
                                                   "font-weight: bold; padding: 4px;")
                                  : QString());
    m_stop->setEnabled(active);
}

// A tick box per zone of the school, every one ticked; none, and no row, for
// a school without zones.
void EmergencyWindow::showZones()
{
    // A deleted widget leaves its layout by itself, so only the label and the stretch remain in
    // the row; the list is cleared because its pointers are now dangling.
    qDeleteAll(m_zoneTicks);
    m_zoneTicks.clear();
    // The names are kept beside the ticks: entry i of m_zoneNames belongs to entry i of
    // m_zoneTicks, and chosenZones relies on that.
    m_zoneNames = m_signal->zoneNames();
    const QStringList &names = m_zoneNames;
    for (int i = 0; i < names.size(); ++i) {
        auto *tick = new QCheckBox(names.at(i), m_zoneRow);
        tick->setObjectName(QStringLiteral("signalZone%1").arg(i + 1));
        // Ticked before the connection is made, so building the row does not call enableSignals
        // once per zone.
        tick->setChecked(true);
        connect(tick, &QCheckBox::toggled, this, &EmergencyWindow::enableSignals);
        // Inserts before the closing stretch. With only label and stretch the count is 2, so the
        // first box goes to index 1, the next to 2.
        m_zoneLayout->insertWidget(m_zoneLayout->count() - 1, tick);
        m_zoneTicks.append(tick);
    }
    m_zoneRow->setVisible(!names.isEmpty());
    enableSignals();
}

// A signal needs a zone to sound in.
void EmergencyWindow::enableSignals()
{
    // No tick boxes means a school without zones, where the signals stay enabled.
    const bool anyZone = m_zoneTicks.isEmpty() ||
                         std::any_of(m_zoneTicks.cbegin(), m_zoneTicks.cend(),
                                     [](const QCheckBox *tick) { return tick->isChecked(); });
    for (QPushButton *button : std::as_const(m_signalButtons))
        button->setEnabled(anyZone);
}

QStringList EmergencyWindow::chosenZones() const
{
    QStringList ticked;
    for (int i = 0; i < m_zoneTicks.size(); ++i) {
        if (m_zoneTicks.at(i)->isChecked())
            ticked << m_zoneNames.at(i);
    }
    // With three zones, two ticks give two names and three ticks give an empty list, which stands
    // for all. No tick would give an empty list too, so enableSignals must keep the buttons
    // disabled in that case.
    return ticked.size() == m_zoneTicks.size() ? QStringList() : ticked;
}
