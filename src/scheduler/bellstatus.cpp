/*
 * Holds what the main window and the tray show of the bells, and signals when it changes. The show
 * and set methods store plain values and emit changed() or trayTipChanged(); the getters combine
 * those values when read. The text saying that nothing more will ring is kept apart from the state
 * text and replaces it only while m_plainRunning is set, so a paused or switched day keeps its own
 * label and dayNote() carries the text instead.
 */
#include "bellstatus.h"

QString BellStatus::pauseCaption() const
{
    switch (m_state) {
    case State::Running:
        return runningCaption();
    case State::Paused:
        return pausedCaption();
    case State::Starting:
        break;
    }
    return tr("铃声暂停");
}

void BellStatus::showRunning()
{
    m_stateText = tr("正在运行");
    m_stateColor = Qt::white;
    m_state = State::Running;
    m_pausedIcon = false;
    m_trayPauseChecked = false;
    m_plainRunning = true;
    Q_EMIT changed();
}

void BellStatus::showPaused()
{
    m_stateText = tr("已停止");
    m_stateColor = Qt::red;
    m_state = State::Paused;
    m_pausedIcon = true;
    m_trayPauseChecked = true;
    m_plainRunning = false;
    Q_EMIT changed();
}

void BellStatus::showTemporary(const QString &weekdayName)
{
    setState(weekdayName + tr("(临时)"), Qt::yellow);
}

void BellStatus::showExchanged(const QString &weekdayName)
{
    setState(weekdayName + tr("(调休)"), Qt::yellow);
}

void BellStatus::showHoliday(const QString &name, const QString &why)
{
    m_holidayVisible = true;
    m_holidayCaption = name;
    m_holidayToolTip = why.isEmpty() ? name : why;
    Q_EMIT changed();
}

void BellStatus::hideHoliday()
{
    m_holidayVisible = false;
    m_holidayToolTip.clear();
    Q_EMIT changed();
}

void BellStatus::setPlanName(const QString &name)
{
    m_planName = name;
    Q_EMIT changed();
}

void BellStatus::setDatedPlan(const QString &plan, const QString &days)
{
    if (plan == m_datedPlan && days == m_datedPlanDays)
        return;
    // A tray added without a tip of ours shows the tip of the state then.
    const bool runningTipShown = m_trayTip.isEmpty() || m_trayTip == withDatedPlan(runningTip());
    // The test above has to come before these assignments: withDatedPlan() reads m_datedPlan, so
    // afterwards a tip naming the old plan would no longer match.
    m_datedPlan = plan;
    m_datedPlanDays = days;
    Q_EMIT changed();
    if (runningTipShown)
        setTrayTip(m_trayTip.isEmpty() ? currentTrayTip() : runningTip());
}

QString BellStatus::withDatedPlan(const QString &tip) const
{
    // Only the bare running tip gets the plan name, so a tip that already carries it passes
    // through unchanged.
    if (tip != runningTip() || m_datedPlan.isEmpty())
        return tip;
    return tip + tr("  今日计划：") + m_datedPlan;
}

void BellStatus::setTrayTip(const QString &text)
{
    m_trayTip = withDatedPlan(text);
    Q_EMIT trayTipChanged(m_trayTip);
}

void BellStatus::showNothingToCome(const QString &text, const QString &reason)
{
    if (text == m_nothingText && reason == m_nothingReason)
        return;
    m_nothingText = text;
    // A reason without a text is dropped, which lets dayNote() fall back to m_dayReason.
    m_nothingReason = text.isEmpty() ? QString() : reason;
    Q_EMIT changed();
}

bool BellStatus::showsNothingToCome() const
{
    return m_plainRunning && !m_nothingText.isEmpty();
}

QString BellStatus::stateText() const
{
    return showsNothingToCome() ? m_nothingText : m_stateText;
}

Qt::GlobalColor BellStatus::stateColor() const
{
    return showsNothingToCome() ? Qt::lightGray : m_stateColor;
}

void BellStatus::setDayReason(const QString &why)
{
    if (why == m_dayReason)
        return;
    m_dayReason = why;
    Q_EMIT changed();
}

QString BellStatus::dayNote() const
{
    // With "今日计划中没有项目" and the reason "星期六没有记录", a plainly running day has the text in its label
    // and gets only the reason here; a paused day gets both, joined by "：".
    if (showsNothingToCome() || m_nothingText.isEmpty())
        return m_nothingReason.isEmpty() ? m_dayReason : m_nothingReason;
    return m_nothingReason.isEmpty() ? m_nothingText : m_nothingText + tr("：") + m_nothingReason;
}

QString BellStatus::currentTrayTip() const
{
    if (isPaused())
        return pausedTip();
    return m_nothingText == noPlanText() ? noPlanTip() : withDatedPlan(runningTip());
}

// Leaves m_state, the icon and the tray tick alone, so pauseCaption() still follows the last
// showRunning() or showPaused().
void BellStatus::setState(const QString &text, Qt::GlobalColor color)
{
    m_plainRunning = false;
    m_stateText = text;
    m_stateColor = color;
    Q_EMIT changed();
}
