/*
 * Builds the shutdown countdown dialog and ties its life on screen to a ShutdownCountdown, which
 * does the counting. A show made by the program starts the countdown, and its signals come back to
 * update the label, close this window or ask for the main window to be closed. The operator's ways
 * out, the button, Escape and the close box, lead to cancel, while a close made by the program
 * merely stops the countdown.
 */
#include "colsewwindow.h"

#include "scheduler/shutdowncountdown.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QRect Placement(300, 200, 300, 230);

QLabel *namedLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

ColsewWindow::ColsewWindow(const BellContext &context, const TodaySchedule *schedule,
                           QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint |
                          Qt::WindowStaysOnTopHint),
      m_countdown(new ShutdownCountdown(context, schedule, this))
{
    setObjectName(QStringLiteral("colsew"));
    setWindowTitle(tr("关闭计算机"));
    setFixedSize(Placement.size());
    buildControls();

    // Must follow buildControls, which creates the label: with a null receiver the connection
    // would fail and the seconds would not appear.
    connect(m_countdown, &ShutdownCountdown::textChanged, m_countdownLabel, &QLabel::setText);
    connect(m_countdown, &ShutdownCountdown::closeRequested, this, &QWidget::close);
    connect(m_countdown, &ShutdownCountdown::closeMainWindowRequested, this,
            &ColsewWindow::closeMainWindowRequested);
}

void ColsewWindow::buildControls()
{
    auto *picture1 = namedLabel(QStringLiteral("Picture1"), {}, this);
    picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    picture1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto *label1 = namedLabel(QStringLiteral("Label1"),
                              tr("    系统即将关机.请保存所有正在运行的工作,然后关闭."
                                 "未保存的改动可能导致此次关机的失败.此次关机由 "
                                 "Tinkelar 发起."),
                              this);
    label1->setWordWrap(true);

    auto *label2 = namedLabel(QStringLiteral("Label2"), tr("离关机还有 : "), this);
    m_countdownLabel = namedLabel(QStringLiteral("Label4"), {}, this);

    auto *frame1 = new QGroupBox(tr("消息"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *label3 =
        namedLabel(QStringLiteral("Label3"), tr("今天计划已经执行完毕,要求关机."), frame1);
    (new QVBoxLayout(frame1))->addWidget(label3);

    auto *command1 = new QPushButton(tr("取消"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    // Enter presses the default button, so a bare Enter declines the shutdown.
    command1->setDefault(true);
    connect(command1, &QPushButton::clicked, m_countdown, &ShutdownCountdown::cancel);

    auto *message = new QHBoxLayout;
    message->addWidget(picture1);
    message->addWidget(label1, 1);
    auto *countdown = new QHBoxLayout;
    countdown->addWidget(label2);
    countdown->addWidget(m_countdownLabel, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(command1);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(message);
    layout->addLayout(countdown);
    layout->addWidget(frame1);
    layout->addLayout(buttons);
}

void ColsewWindow::showTopmost()
{
    // Placed again on each call, so a window dragged elsewhere returns. If it is already visible,
    // show() sends no new show event and the countdown runs on.
    setGeometry(Placement);
    show();
    activateWindow();
}

void ColsewWindow::reject()
{
    // QDialog::reject is left out on purpose: the window is not hidden here but closes on the
    // countdown's closeRequested.
    m_countdown->cancel();
}

void ColsewWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance on restoring a minimised
    // window, and must not start a countdown. The second test keeps a running one from starting
    // over.
    if (!event->spontaneous() && !m_countdown->isRunning())
        m_countdown->start();
}

void ColsewWindow::closeEvent(QCloseEvent *event)
{
    // The close box arrives from the window system; the program closing the
    // window (its exit, or "取消" itself) does not.
    if (event->spontaneous())
        m_countdown->cancel();
    else
        m_countdown->stop();
    // Accepted here without calling QDialog::closeEvent, which would call reject() on a visible
    // dialog and so turn the program's own close into a cancel.
    event->accept();
}
