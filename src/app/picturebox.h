#pragma once

#include <QPixmap>
#include <QWidget>

// A picture control: shows one picture, optionally stretched to its size or
// swapped for a hover picture while the mouse is over it, and reports left
// clicks. It counts how often its picture was set, so the clock can be seen
// to redraw only the digits that changed.
class PictureBox final : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return m_picture; }
    void setHoverPicture(const QPixmap &picture);
    void setStretch(bool stretch);
    int pictureChanges() const { return m_pictureChanges; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPixmap m_picture;
    QPixmap m_hoverPicture;
    bool m_stretch = false;
    bool m_hovered = false;
    bool m_pressed = false;
    int m_pictureChanges = 0;
};
