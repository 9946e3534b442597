#pragma once

#include "common/phrase.h"

#include <QObject>
#include <QString>

// What the main window and the tray show of the bells' state: the state label
// Label11, the pause button Command1, the corner icons Image4 (running) and
// Image2 (paused) with the window icon, the tray tip and the tray menu's
// "暂停" tick, the holiday label Label1 and the plan label Label4.
//
// The pause state is State; Command1's caption shows it: "暂停" while
// running, "运行" while paused and "铃声暂停" before the first build.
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
    Q_PROPERTY(QString dayNote READ dayNote NOTIFY changed)
    Q_PROPERTY(QString dayReason READ dayReason NOTIFY changed)
public:
    // Before the first build of the day the bells are neither running nor paused.
    enum class State { Starting, Running, Paused };

    using QObject::QObject;

    static QString runningCaption() { return tr("暂停"); }
    static QString pausedCaption() { return tr("运行"); }
    static QString runningTip() { return tr("Zorvane音乐打铃系统  正在运行"); }
    static QString pausedTip() { return tr("Zorvane音乐打铃系统  已暂停"); }
    static QString noPlanTip() { return tr("Zorvane音乐打铃系统  尚未启用任何计划"); }

    // Why nothing rings for the rest of today: shown in the chosen
    // language, logged in Chinese.
    static Phrase dayOver() { return Phrase::translate("BellStatus", "今日已无待播项目"); }
    static Phrase emptyDay() { return Phrase::translate("BellStatus", "今日计划中没有项目"); }
    static Phrase noPlan() { return Phrase::translate("BellStatus", "尚未启用任何计划"); }
    static QString dayOverText() { return dayOver().shown(); }
    static QString emptyDayText() { return emptyDay().shown(); }
    static QString noPlanText() { return noPlan().shown(); }

    // Label11: the bells' state, or, while they run with nothing still to
    // come today, why nothing will ring.
    QString stateText() const;
    Qt::GlobalColor stateColor() const;
    // The line beside the state: the reason nothing will ring ("星期六没有记录"),
    // or, when Label11 is taken by a paused or switched day, the whole note.
    QString dayNote() const;
    // Nothing is still to come today: the text and its reason (may be "").
    QString nothingToCome() const { return m_nothingText; }
    // The tray tip for the state shown now: paused, no plan, or running.
    QString currentTrayTip() const;
    State state() const { return m_state; }
    QString pauseCaption() const; // Command1
    bool isRunning() const { return m_state == State::Running; }
    bool isPaused() const { return m_state == State::Paused; }
    // true: Image2 shown, Image4 hidden, window icon Image2; false: the reverse.
    bool pausedIcon() const { return m_pausedIcon; }
    bool trayPauseChecked() const { return m_trayPauseChecked; } // tray menu "暂停"
    QString trayTip() const { return m_trayTip; }
    bool holidayVisible() const { return m_holidayVisible; } // Label1
    QString holidayCaption() const { return m_holidayCaption; }
    QString holidayToolTip() const { return m_holidayToolTip; }
    QString planName() const { return m_planName; } // Label4
    // Why today is not its own weekday of the current plan ("调休上班，按星期一的计划"),
    // "" when it is; the day note shows it when it has nothing else to say.
    QString dayReason() const { return m_dayReason; }
    void setDayReason(const QString &why);

    // "正在运行" in white, caption "暂停", running icon, tray item unticked.
    void showRunning();
    // "已停止" in red, caption "运行", paused icon, tray item ticked.
    void showPaused();
    // name + "(临时)" in yellow.
    void showTemporary(const QString &weekdayName);
    // An exchanged working day: name + "(调休)" in yellow.
    void showExchanged(const QString &weekdayName);
    // Label1 shows the name; its tool tip says why (the period and where it came from).
    void showHoliday(const QString &name, const QString &why = QString());
    // Label1 hidden and its tool tip emptied; the caption stays.
    void hideHoliday();
    void setPlanName(const QString &name);
    // Today rings a plan that a period of the school calendar names (empty:
    // the current plan): the running tray tip names it, and days says when.
    void setDatedPlan(const QString &plan, const QString &days);
    QString datedPlan() const { return m_datedPlan; }
    QString datedPlanDays() const { return m_datedPlanDays; }
    // Today's schedule has no item still to come (text one of the three
    // texts above), or, with an empty text, has one again.
    void showNothingToCome(const QString &text, const QString &reason = QString());
    // traytip(text); the running tip names a plan by date.
    void setTrayTip(const QString &text);
    // trayicon(1): the tray icon takes the window's current icon.
    void refreshTrayIcon() { Q_EMIT trayIconRequested(); }

Q_SIGNALS:
    void changed();
    void trayTipChanged(const QString &text);
    void trayIconRequested();

private:
    void setState(const QString &text, Qt::GlobalColor color);
    bool showsNothingToCome() const;
    QString withDatedPlan(const QString &tip) const;

    QString m_stateText;
    Qt::GlobalColor m_stateColor = Qt::white;
    State m_state = State::Starting;
    bool m_pausedIcon = false;
    bool m_trayPauseChecked = false;
    QString m_trayTip;
    bool m_holidayVisible = false;
    QString m_holidayCaption;
    QString m_holidayToolTip;
    QString m_planName;
    QString m_dayReason;
    QString m_datedPlan;
    QString m_datedPlanDays;
    bool m_plainRunning = false; // "正在运行": the note may take Label11
    QString m_nothingText;
    QString m_nothingReason;
};
