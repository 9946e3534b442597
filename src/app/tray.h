#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

class QMenu;
class QSystemTrayIcon;
class QWidget;

// The notification-area icon of the main window. Two states: normal (no
// icon) and in the tray (icon shown with its tip; a left click asks for the
// window back, a right click opens the tray menu). The tip and icon are kept
// in either state, so traytip and trayicon may be called at any time.
class Tray final : public QObject
{
    Q_OBJECT
public:
    explicit Tray(QObject *parent = nullptr);
    ~Tray() override;

    // The window and menu the tray works for, known before the icon is first
    // shown, so that trayicon(1) can take the window's icon at any time.
    void setWindow(QWidget *window, QMenu *menu);
    // Enters the tray state with window's icon and the given menu; a second
    // call while in the tray changes nothing.
    void trayadd(QWidget *window, QMenu *menu);
    // Leaves the tray state; nothing happens when not in it.
    void trayremove();
    void traytip(const QString &text);
    // mode 1: take the window's current icon.
    void trayicon(int mode);

    bool isInTray() const { return m_inTray; }
    QString tip() const { return m_tip; }
    QIcon icon() const { return m_icon; }
    // The desktop's icon, or null while not in the tray or with no tray host.
    QSystemTrayIcon *systemTrayIcon() const;

    // Whether a window may be hidden into the tray: a tray host is running,
    // or the program runs with no screen at all (offscreen), where nobody
    // could be left without a way back to the window.
    static bool canHideWindows();

Q_SIGNALS:
    void leftClicked();

private:
    void ensureIcon();

    QPointer<QWidget> m_window;
    QPointer<QMenu> m_menu;
    QSystemTrayIcon *m_trayIcon = nullptr;
    QString m_tip;
    QIcon m_icon;
    bool m_inTray = false;
};
