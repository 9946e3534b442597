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

void BellStatus::showHoliday(const QString &name)
{
    m_holidayVisible = true;
    m_holidayCaption = name;
    m_holidayToolTip = name;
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

void BellStatus::setTrayTip(const QString &text)
{
    m_trayTip = text;
    Q_EMIT trayTipChanged(text);
}

void BellStatus::showNothingToCome(const QString &text, const QString &reason)
{
    if (text == m_nothingText && reason == m_nothingReason)
        return;
    m_nothingText = text;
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

QString BellStatus::dayNote() const
{
    if (showsNothingToCome() || m_nothingText.isEmpty())
        return m_nothingReason;
    return m_nothingReason.isEmpty() ? m_nothingText : m_nothingText + tr("：") + m_nothingReason;
}

QString BellStatus::currentTrayTip() const
{
    if (isPaused())
        return pausedTip();
    return m_nothingText == noPlanText() ? noPlanTip() : runningTip();
}

void BellStatus::setState(const QString &text, Qt::GlobalColor color)
{
    m_plainRunning = false;
    m_stateText = text;
    m_stateColor = color;
    Q_EMIT changed();
}
