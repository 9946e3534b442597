/*
 * Keeps the tray state, tip and icon in its own members and copies them to a desktop icon when
 * there is one. The desktop icon is created on entering the tray, then hidden and shown again
 * rather than rebuilt. Without a tray host the state still changes, but nothing is shown.
 */
#include "tray.h"

#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

Tray::Tray(QObject *parent) : QObject(parent) {}

Tray::~Tray()
{
    trayremove();
}

bool Tray::canHideWindows()
{
    return QSystemTrayIcon::isSystemTrayAvailable() ||
           QGuiApplication::platformName() == QLatin1String("offscreen");
}

void Tray::setWindow(QWidget *window, QMenu *menu)
{
    m_window = window;
    m_menu = menu;
}

void Tray::trayadd(QWidget *window, QMenu *menu)
{
    if (m_inTray)
        return;
    m_window = window;
    m_menu = menu;
    // With no window the icon kept from before is used.
    if (window)
        m_icon = window->windowIcon();
    m_inTray = true;
    ensureIcon();
    if (m_trayIcon) {
        m_trayIcon->setIcon(m_icon);
        m_trayIcon->setToolTip(m_tip);
        m_trayIcon->setContextMenu(m_menu);
        m_trayIcon->show();
    }
}

void Tray::trayremove()
{
    if (!m_inTray)
        return;
    m_inTray = false;
    if (m_trayIcon)
        m_trayIcon->hide();
}

void Tray::traytip(const QString &text)
{
    m_tip = text;
    if (m_trayIcon)
        m_trayIcon->setToolTip(m_tip);
}

void Tray::trayicon(int mode)
{
    // Another mode, or a window that is gone, leaves the kept icon and just applies it again.
    if (mode == 1 && m_window)
        m_icon = m_window->windowIcon();
    if (m_trayIcon)
        m_trayIcon->setIcon(m_icon);
}

QSystemTrayIcon *Tray::systemTrayIcon() const
{
    return m_inTray ? m_trayIcon : nullptr;
}

void Tray::ensureIcon()
{
    // When no host was running, the next trayadd() tries again.
    if (m_trayIcon || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_trayIcon = new QSystemTrayIcon(this);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Trigger is the plain click; the context menu set in trayadd() opens without help
                // from here.
                if (reason == QSystemTrayIcon::Trigger)
                    Q_EMIT leftClicked();
            });
}
