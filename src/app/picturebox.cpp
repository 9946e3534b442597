/*
 * Shows one of two pictures and turns mouse input into clicks. The setters and the enter and leave
 * handlers store a value and call update(), so painting follows later from the event loop and
 * several changes in a row can share one repaint.
 */
#include "picturebox.h"

#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent) {}

void PictureBox::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    ++m_pictureChanges;
    update();
}

void PictureBox::setHoverPicture(const QPixmap &picture)
{
    m_hoverPicture = picture;
    update();
}

void PictureBox::setStretch(bool stretch)
{
    m_stretch = stretch;
    update();
}

QSize PictureBox::sizeHint() const
{
    return m_picture.deviceIndependentSize().toSize();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    // An unset hover picture falls back to the normal one.
    const QPixmap &shown = m_hovered && !m_hoverPicture.isNull() ? m_hoverPicture : m_picture;
    if (shown.isNull())
        return;
    QPainter painter(this);
    if (m_stretch)
        painter.drawPixmap(rect(), shown);
    else
        painter.drawPixmap(QPoint(0, 0), shown);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged off the control and released outside does not count as a click.
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        Q_EMIT clicked();
}

void PictureBox::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    update();
}

void PictureBox::leaveEvent(QEvent *)
{
    m_hovered = false;
    update();
}
