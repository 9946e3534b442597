/*
 * Ties the emergency signal to the main window. The panel's button, the tray entry and the
 * shortcut lead to openWindow, each with its own source text; the signal's changed leads back to
 * showSignal, which puts banner, icon and tip on or takes them off. m_shown records whether that
 * look is on, while m_iconBefore and m_tipBefore hold what to restore. The bell state may alter
 * icon and tip meanwhile, so two slots store its new values and put the signal's look back.
 */
#include "emergencycontrols.h"

#include "controlpanel.h"
#include "emergencywindow.h"
#include "form1.h"
#include "tray.h"
#include "traymenuwindow.h"

#include "options/emergencysettingsdialog.h"
#include "scheduler/bellstatus.h"
#include "scheduler/emergencysignal.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QShortcut>

// The form's panel and menu window are looked up once, here: an opener whose widget does not exist
// yet is not connected later.
EmergencyControls::EmergencyControls(Form1 *form, EmergencySignal *signal, IniFile *settings,
                                     Prompter *prompter, QObject *parent)
    : QObject(parent), m_form(form), m_signal(signal), m_settings(settings), m_prompter(prompter)
{
    m_banner = new QLabel(form);
    m_banner->setObjectName(QStringLiteral("emergencyBanner"));
    m_banner->setTextFormat(Qt::PlainText);
    m_banner->setAlignment(Qt::AlignCenter);
    m_banner->setGeometry(10, 162, 451, 30);
    m_banner->setStyleSheet(QStringLiteral("background: #c0161b; color: white; font-weight: bold; "
                                           "border: 1px solid #ff6060;"));
    m_banner->hide();

    if (auto *panel = form->findChild<ControlPanel *>())
        connect(panel, &ControlPanel::emergencyRequested, this,
                [this] { openWindow(EmergencySignal::controlPanelSource()); });

    if (TrayMenuWindow *menus = form->menuForm()) {
        QMenu *menu = menus->mnu();
        m_trayEntry = new QAction(tr("紧急信号..."), menu);
        m_trayEntry->setObjectName(QStringLiteral("emergencya"));
        // Taken before the insertion, so first() stays the old top entry: the new entry goes above
        // it and the separator lands between the two.
        const QList<QAction *> entries = menu->actions();
        menu->insertAction(entries.isEmpty() ? nullptr : entries.first(), m_trayEntry);
        if (!entries.isEmpty())
            menu->insertSeparator(entries.first());
        connect(m_trayEntry, &QAction::triggered, this,
                [this] { openWindow(EmergencySignal::traySource()); });
    }

    m_shortcut = new QShortcut(form);
    m_shortcut->setObjectName(QStringLiteral("emergencyShortcut"));
    m_shortcut->setContext(Qt::ApplicationShortcut);
    connect(m_shortcut, &QShortcut::activated, this, [this] { openWindow(hotkeySource()); });
    applyHotkey();

    connect(m_signal, &EmergencySignal::changed, this, &EmergencyControls::showSignal);
    // Whatever the bell state sets on the tray meanwhile, the signal's look stays.
    if (BellStatus *status = form->bellStatus()) {
        connect(status, &BellStatus::trayTipChanged, this, [this](const QString &tip) {
            m_tipBefore = tip;
            if (m_shown)
                m_form->tray()->traytip(titlePrefix() + m_signal->statusText());
        });
        connect(status, &BellStatus::changed, this, [this] {
            // Copies of one icon share a cacheKey, so an equal key means the red icon is still up.
            // Without this test m_iconBefore would become the red icon itself.
            if (!m_shown || m_form->windowIcon().cacheKey() == m_alarm.cacheKey())
                return;
            m_iconBefore = m_form->windowIcon(); // a pause or resume meanwhile
            m_form->setWindowIcon(m_alarm);
            m_form->tray()->trayicon(1);
        });
    }
    // Takes up a signal that was already sounding before the connection above was made.
    showSignal();
}

// The window has no parent to delete it; the QPointer is null if it was never made or is already
// gone.
EmergencyControls::~EmergencyControls()
{
    delete m_window;
}

// The tray tip while a signal sounds begins with the program's name.
QString EmergencyControls::titlePrefix()
{
    return tr("Zorvane音乐打铃系统  ");
}

void EmergencyControls::applyHotkey()
{
    m_shortcut->setKey(QKeySequence(EmergencyPattern::hotkey(*m_settings)));
}

// The window is made at the first call and then reused; each call hands on its source, so later
// requests carry the latest opener.
void EmergencyControls::openWindow(const QString &source)
{
    if (!m_window) {
        // No parent: it must come up even while the main window hides in the tray.
        m_window = new EmergencyWindow(m_signal);
        connect(m_window, &EmergencyWindow::settingsRequested, this,
                [this] { openSettings(m_window); });
    }
    m_window->open(source);
}

// Returns at once. The dialog deletes itself on closing, and only accepting it sets the shortcut's
// key anew.
void EmergencyControls::openSettings(QWidget *over)
{
    auto *dialog = new EmergencySettingsDialog(m_settings, m_prompter, over);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, &EmergencyControls::applyHotkey);
    dialog->show();
}

QIcon EmergencyControls::alarmIcon()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xd0, 0x10, 0x18));
    painter.setPen(QPen(Qt::white, 2));
    // The pen, 2 wide, reaches 1 beyond the circle, so the drawing spans 1 to 31 of the 32 pixels.
    // The bar (14 to 18) and the dot (13.5 to 18.5) share the centre 16.
    painter.drawEllipse(QRectF(2, 2, 28, 28));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(14, 7, 4, 13), 1.5, 1.5);
    painter.drawEllipse(QRectF(13.5, 22, 5, 5));
    return QIcon(picture);
}

void EmergencyControls::showSignal()
{
    const bool active = m_signal->isActive();
    Tray *tray = m_form->tray();
    if (active) {
        m_banner->setText(m_signal->statusText());
        m_banner->show();
        m_banner->raise();
        // Only the step from silence to a signal saves the old look. If changed comes again while
        // one sounds, saving would store the red icon and the signal's own tip.
        if (!m_shown) {
            m_iconBefore = m_form->windowIcon();
            m_tipBefore = tray->tip();
        }
        m_form->setWindowIcon(m_alarm);
        tray->trayicon(1);
        tray->traytip(titlePrefix() + m_signal->statusText());
    } else if (m_shown) {
        m_banner->hide();
        m_form->setWindowIcon(m_iconBefore);
        tray->trayicon(1);
        tray->traytip(m_tipBefore);
    }
    m_shown = active;
}

void EmergencyControls::closeWindow()
{
    if (m_window)
        m_window->close();
}
