#include "errorwindow.h"

#include "ui/accessiblenames.h"

#include "common/systemlog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>

namespace {

const QSize ClientSize(480, 330);

} // namespace

ErrorWindow::ErrorWindow(SystemLog *log, QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_log(log), m_logText(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("error"));
    setWindowTitle(tr("系统日志"));
    setFixedSize(ClientSize);

    m_logText->setObjectName(QStringLiteral("Text1"));
    m_logText->setReadOnly(true);
    AccessibleNames::name(m_logText, tr("系统日志"));
    m_logText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_logText->installEventFilter(this);
    fitText();
    readLog();
}

void ErrorWindow::showLog()
{
    show();
    activateWindow();
}

void ErrorWindow::readLog()
{
    QString text = m_log->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_logText->setPlainText(text);
}

// A tool window also counts as active while its owner is: only its own
// activation reads the log; the owner's means that this one lost the focus.
bool ErrorWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        if (QApplication::activeWindow() == this)
            readLog();
        else
            hide();
    } else if (event->type() == QEvent::WindowDeactivate) {
        hide();
    }
    return QDialog::event(event);
}

// Every key typed into Text1 is discarded, except the copy key (Ctrl+C):
// copying a line out of the log changes nothing.
bool ErrorWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_logText &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy))
            return false;
        event->accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ErrorWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    fitText();
}

// Showing the hidden window counts as an activation, even when the window
// system keeps the focus elsewhere.
void ErrorWindow::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        centreOnOwner();
        m_placed = true;
    }
    QDialog::showEvent(event);
    if (!event->spontaneous())
        readLog();
    fitText();
}

// The form's rule, Text1 = outer height less 500 twips and outer width less
// 100 twips, takes the caption and borders off the outer size. Qt's size is
// the inner one already, so Text1 takes all of it, whenever the window system
// gets round to reporting its frame.
void ErrorWindow::fitText()
{
    m_logText->setGeometry(rect());
}

// Centred on the owner while the owner is on screen; else (the owner hidden in
// the tray) on the screen.
void ErrorWindow::centreOnOwner()
{
    QWidget *owner = parentWidget();
    QRect area;
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (!area.isValid())
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    move(frame.topLeft());
}
