/*
 * Builds the two menus once, in the constructor, and stops the player when the window closes. The
 * actions carry fixed names by which entry() finds those of the tray menu, so other code can
 * connect to them without knowing their captions. The weekday menu is wired here instead: choosing
 * a day emits lingshidiao.
 */
#include "traymenuwindow.h"

#include "playback/mediaplayer.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>

TrayMenuWindow::TrayMenuWindow(MediaPlayer *player, QWidget *parent)
    : QWidget(parent, Qt::Window), m_player(player), m_mnu(new QMenu(tr("菜"), this)),
      m_lingshi(new QMenu(this))
{
    setObjectName(QStringLiteral("meumform"));
    // Even a call to show() puts nothing on the screen.
    setAttribute(Qt::WA_DontShowOnScreen);
    buildMnu();
    buildLingshi();
}

QAction *TrayMenuWindow::entry(const QString &name) const
{
    return m_mnu->findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

void TrayMenuWindow::buildMnu()
{
    m_mnu->setObjectName(QStringLiteral("mnu"));
    // Adds one named entry, a caption of "-" giving a separator. The menu is made the action's
    // parent because entry() searches only its direct children; the name must match what callers
    // of entry() pass.
    const auto add = [this](const char *name, const QString &caption) {
        QAction *action =
            caption == QLatin1String("-") ? m_mnu->addSeparator() : m_mnu->addAction(caption);
        action->setParent(m_mnu);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    add("errora", tr("系统日志"));
    add("setupa", tr("铃声设置"));
    add("guana", tr("计划管理"));
    add("checka", tr("无人值守检查"));
    add("xian4", QStringLiteral("-"));
    add("huana", tr("显示主界面"));
    add("pausea", tr("暂停"))->setCheckable(true);
    add("xian2", QStringLiteral("-"));
    add("auboing", tr("关于本软件"));
    add("exitsoft", tr("退出系统"));
}

void TrayMenuWindow::buildLingshi()
{
    m_lingshi->setObjectName(QStringLiteral("lingshi"));
    struct Item
    {
        const char *name;
        const char *caption;
        qint16 weekday;
        const char *weekdayName;
    };
    // Weekdays count from Sunday as 1, so Monday is 2 and the last row is 1, not 8: choosing
    // "xinqi7" emits lingshidiao(1, "星期天"). The caption is translated when the menu is built,
    // while the weekday name is passed on as written.
    static const Item items[] = {
        {"xinqi1", QT_TR_NOOP("调至星期一"), 2, "星期一"},
        {"xinqi2", QT_TR_NOOP("调至星期二"), 3, "星期二"},
        {"xinqi3", QT_TR_NOOP("调至星期三"), 4, "星期三"},
        {"xinqi4", QT_TR_NOOP("调至星期四"), 5, "星期四"},
        {"xinqi5", QT_TR_NOOP("调至星期五"), 6, "星期五"},
        {"xinqi6", QT_TR_NOOP("调至星期六"), 7, "星期六"},
        {"xinqi7", QT_TR_NOOP("调至星期天"), 1, "星期天"},
    };
    for (const Item &item : items) {
        QAction *action = m_lingshi->addAction(tr(item.caption));
        action->setParent(m_lingshi);
        action->setObjectName(QLatin1String(item.name));
        // Copied so that the lambda holds its own values once the loop is over.
        const qint16 weekday = item.weekday;
        const QString name = QString::fromUtf8(item.weekdayName);
        connect(action, &QAction::triggered, this,
                [this, weekday, name] { Q_EMIT lingshidiao(weekday, name); });
    }
}

void TrayMenuWindow::closeEvent(QCloseEvent *event)
{
    // Qt sends a close event to a hidden window too, so close() reaches this although the window
    // is not on screen.
    if (m_player)
        m_player->stop();
    event->accept();
}
