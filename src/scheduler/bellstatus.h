#pragma once

#include <QObject>
#include <QString>

// What the main window and the tray show of the bells' state: the state label
// Label11, the pause button Command1, the corner icons Image4 (running) and
// Image2 (paused) with the window icon, the tray tip and the tray menu's
// "暂停" tick, the holiday label Label1 and the plan label Label4.
//
// The caption of Command1 is the pause state itself: "暂停" while running,
// anything else ("运行", or "铃声暂停" before the first build) while paused.
class BellStatus final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString stateText READ stateText NOTIFY changed)
    Q_PROPERTY(Qt::GlobalColor stateColor READ stateColor NOTIFY changed)
    Q_PROPERTY(QString pauseCaption READ pauseCaption NOTIFY changed)
    Q_PROPERTY(bool pausedIcon READ pausedIcon NOTIFY changed)
    Q_PROPERTY(bool trayPauseChecked READ trayPauseChecked NOTIFY changed)
    Q_PROPERTY(QString trayTip READ trayTip NOTIFY trayTipChanged)
    Q_PROPERTY(bool holidayVisible READ holidayVisible NOTIFY changed)
    Q_PROPERTY(QString holidayCaption READ holidayCaption NOTIFY changed)
    Q_PROPERTY(QString holidayToolTip READ holidayToolTip NOTIFY changed)
    Q_PROPERTY(QString planName READ planName NOTIFY changed)
public:
    using QObject::QObject;

    static QString runningCaption() { return QStringLiteral("暂停"); }
    static QString pausedCaption() { return QStringLiteral("运行"); }
    static QString runningTip() { return QStringLiteral("Zorvane音乐打铃系统  正在运行"); }
    static QString pausedTip() { return QStringLiteral("Zorvane音乐打铃系统  已暂停"); }

    QString stateText() const { return m_stateText; } // Label11
    Qt::GlobalColor stateColor() const { return m_stateColor; }
    QString pauseCaption() const { return m_pauseCaption; } // Command1
    bool isRunning() const { return m_pauseCaption == runningCaption(); }
    // true: Image2 shown, Image4 hidden, window icon Image2; false: the reverse.
    bool pausedIcon() const { return m_pausedIcon; }
    bool trayPauseChecked() const { return m_trayPauseChecked; } // tray menu "暂停"
    QString trayTip() const { return m_trayTip; }
    bool holidayVisible() const { return m_holidayVisible; } // Label1
    QString holidayCaption() const { return m_holidayCaption; }
    QString holidayToolTip() const { return m_holidayToolTip; }
    QString planName() const { return m_planName; } // Label4

    // "正在运行" in white, caption "暂停", running icon, tray item unticked.
    void showRunning();
    // "已停止" in red, caption "运行", paused icon, tray item ticked.
    void showPaused();
    // name + "(临时)" in yellow.
    void showTemporary(const QString &weekdayName);
    // An exchanged working day: name + "(调休)" in yellow.
    void showExchanged(const QString &weekdayName);
    void showHoliday(const QString &name);
    // Label1 hidden and its tool tip emptied; the caption stays.
    void hideHoliday();
    void setPlanName(const QString &name);
    // traytip(text)
    void setTrayTip(const QString &text);
    // trayicon(1): the tray icon takes the window's current icon.
    void refreshTrayIcon() { Q_EMIT trayIconRequested(); }

Q_SIGNALS:
    void changed();
    void trayTipChanged(const QString &text);
    void trayIconRequested();

private:
    void setState(const QString &text, Qt::GlobalColor color);

    QString m_stateText;
    Qt::GlobalColor m_stateColor = Qt::white;
    QString m_pauseCaption = QStringLiteral("铃声暂停");
    bool m_pausedIcon = false;
    bool m_trayPauseChecked = false;
    QString m_trayTip;
    bool m_holidayVisible = false;
    QString m_holidayCaption;
    QString m_holidayToolTip;
    QString m_planName;
};
