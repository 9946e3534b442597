#pragma once

#include <QWidget>

class MediaPlayer;
class QAction;
class QMenu;

// The hidden window "meumform" (its objectName) that holds the tray menu mnu, the weekday menu
// lingshi and the playback player. It is never shown; closing it stops the player, so no sound
// outlives the program.
class TrayMenuWindow final : public QWidget
{
    Q_OBJECT
public:
    explicit TrayMenuWindow(MediaPlayer *player, QWidget *parent = nullptr);

    QMenu *mnu() const { return m_mnu; }
    QMenu *lingshi() const { return m_lingshi; }
    MediaPlayer *player() const { return m_player; }
    // A tray menu entry by its name: errora, setupa, guana, huana, pausea,
    // auboing, exitsoft (separators xian4, xian2).
    QAction *entry(const QString &name) const;

Q_SIGNALS:
    // A weekday of the lingshi menu was chosen: 1 Sunday .. 7 Saturday and
    // the weekday's name as the menu passes it.
    void lingshidiao(qint16 weekday, const QString &name);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMnu();
    void buildLingshi();

    MediaPlayer *m_player;
    QMenu *m_mnu;
    QMenu *m_lingshi;
};
