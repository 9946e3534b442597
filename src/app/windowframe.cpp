/*
 * Builds a window's title bar and border lines as child widgets and lets the mouse move the window
 * by them. The constructor creates the widgets once, some with a provisional position or none, and
 * place() gives them their geometry from the window's current size. Nothing here reacts to a
 * resize, so place() has to be called after construction and again whenever the size changes.
 * Mouse events on the title bar picture and on the caption reach dragWindow() through the event
 * filter installed on both.
 */
#include "windowframe.h"

#include "artwork.h"
#include "controls.h"
#include "picturebox.h"

#include <QLabel>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

using Controls::addLabel;
using Controls::addPicture;

WindowFrame::WindowFrame(QWidget *window, const QString &title, int closedWidth)
    : QObject(window), m_window(window), m_closedWidth(closedWidth)
{
    buildTitleBar(title);
    buildBorders();
}

void WindowFrame::buildTitleBar(const QString &title)
{
    m_titleBar =
        addPicture(m_window, QStringLiteral("Image3"), QRect(0, 0, m_window->width(), TitleHeight));
    m_titleBar->setPicture(Artwork::titleBar());
    m_titleBar->setStretch(true);
    m_titleBar->installEventFilter(this);

    auto *runningIcon = addPicture(m_window, QStringLiteral("Image4"), QRect(5, 4, 18, 18));
    runningIcon->setPicture(Artwork::stateIcon(true));
    auto *pausedIcon = addPicture(m_window, QStringLiteral("Image2"), QRect(5, 4, 18, 18));
    pausedIcon->setPicture(Artwork::stateIcon(false));

    m_caption = addLabel(m_window, "Label5", title, QRect(28, 0, 260, TitleHeight));
    m_caption->setToolTip(title);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    // The caption lies over the title bar and gets the mouse events there, so it needs the filter
    // too; without it a press on the text would not drag the window.
    m_caption->installEventFilter(this);

    m_minimise = addPicture(m_window, QStringLiteral("Image6"), QRect(0, 3, 22, 20));
    m_minimise->setPicture(Artwork::minimiseButton(false));
    m_minimise->setHoverPicture(Artwork::minimiseButton(true));
    m_minimise->setToolTip(tr("最小化至托盘"));
    // Adding the flag to the present state keeps the other bits, such as maximised, for when the
    // window is restored.
    connect(m_minimise, &PictureBox::clicked, m_window,
            [this] { m_window->setWindowState(m_window->windowState() | Qt::WindowMinimized); });

    m_close = addPicture(m_window, QStringLiteral("Image5"), QRect(0, 3, 22, 20));
    m_close->setPicture(Artwork::closeButton(false));
    m_close->setHoverPicture(Artwork::closeButton(true));
    m_close->setToolTip(tr("关闭"));
    connect(m_close, &PictureBox::clicked, m_window, &QWidget::close);
}

void WindowFrame::buildBorders()
{
    // No member holds these lines: they are found again by object name, so the names here and in
    // place() must agree. Their empty rectangles wait for place().
    for (const char *name : {"Image7", "Image8", "Image9", "Image10", "Image11", "Image12"})
        addPicture(m_window, QLatin1String(name), QRect())->setStretch(true);
    m_window->findChild<PictureBox *>(QStringLiteral("Image7"))
        ->setPicture(Artwork::borderLine(Qt::Vertical));
    m_window->findChild<PictureBox *>(QStringLiteral("Image11"))
        ->setPicture(Artwork::borderLine(Qt::Horizontal));
}

void WindowFrame::place()
{
    const int w = m_window->width();
    const int h = m_window->height();
    m_titleBar->setGeometry(0, 0, w, TitleHeight);
    // At w = 400 minimise covers x 350 to 371 and close 374 to 395, given their width of 22.
    m_minimise->move(w - 50, 3);
    m_close->move(w - 26, 3);

    const auto placeLine = [this](const char *name, const QRect &geometry) {
        if (auto *line = m_window->findChild<PictureBox *>(QLatin1String(name)))
            line->setGeometry(geometry);
    };
    placeLine("Image7", QRect(0, TitleHeight, 2, h - TitleHeight));
    placeLine("Image8", QRect(w - 2, TitleHeight, 2, h - TitleHeight));
    // This line stands at the closed width, not at the window's edge: with m_closedWidth = 300 it
    // covers x 298 and 299. While the window is just that wide it coincides with Image8.
    placeLine("Image9", QRect(m_closedWidth - 2, TitleHeight, 2, h - TitleHeight));
    placeLine("Image11", QRect(0, h - 2, w, 2));
    placeLine("Image10", QRect(10, 446, m_closedWidth - 20, 2));
    placeLine("Image12", QRect(104, 456, 2, 16));
}

bool WindowFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_titleBar || watched == m_caption)
        return dragWindow(event);
    return QObject::eventFilter(watched, event);
}

// A left press on the title bar moves the window as its caption would; the
// desktop does the dragging where it can, else the window follows the mouse.
bool WindowFrame::dragWindow(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        QWindow *handle = m_window->windowHandle();
        // Without a native window, or when the desktop declines the move, the window is moved by
        // hand in MouseMove; otherwise m_dragging stays false and moves are ignored here.
        m_dragging = !(handle && handle->startSystemMove());
        // The pointer's distance from the window's corner: a press at (500, 300) on a window at
        // (450, 290) gives (50, 10), and a pointer at (520, 310) then puts the window at (470,
        // 300).
        m_dragOffset = mouse->globalPosition().toPoint() - m_window->pos();
        return true;
    }
    case QEvent::MouseMove:
        if (m_dragging)
            m_window->move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() -
                           m_dragOffset);
        return m_dragging;
    case QEvent::MouseButtonRelease:
        // The release of any button ends the drag, and the event still goes on to the widget.
        m_dragging = false;
        return false;
    default:
        return false;
    }
}
