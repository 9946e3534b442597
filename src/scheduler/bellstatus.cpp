#include "bellstatus.h"

void BellStatus::showRunning()
{
    m_stateText = QStringLiteral("正在运行");
    m_stateColor = Qt::white;
    m_pauseCaption = runningCaption();
    m_pausedIcon = false;
    m_trayPauseChecked = false;
    Q_EMIT changed();
}

void BellStatus::showPaused()
{
    m_stateText = QStringLiteral("已停止");
    m_stateColor = Qt::red;
    m_pauseCaption = pausedCaption();
    m_pausedIcon = true;
    m_trayPauseChecked = true;
    Q_EMIT changed();
}

void BellStatus::showTemporary(const QString &weekdayName)
{
    setState(weekdayName + QStringLiteral("(临时)"), Qt::yellow);
}

void BellStatus::showExchanged(const QString &weekdayName)
{
    setState(weekdayName + QStringLiteral("(调休)"), Qt::yellow);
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

void BellStatus::setState(const QString &text, Qt::GlobalColor color)
{
    m_stateText = text;
    m_stateColor = color;
    Q_EMIT changed();
}
