/*
 * Builds a fixed-size dark dialog from three centred labels in its constructor, paints the border
 * that a frameless window lacks, and takes a mouse press as the order to close.
 */
#include "aboutwindow.h"

#include "artwork.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

AboutWindow::AboutWindow(const QString &versionText, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("about"));
    setWindowTitle(tr("Zorvane音乐打铃系统"));
    // close() therefore deletes the object, so it has to be created with new, and a plain pointer
    // kept to it dangles after a click.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(320, 170);

    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(64, 64, 64));
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Image1"));
    icon->setPixmap(Artwork::stateIcon(true, 48));
    icon->setAlignment(Qt::AlignCenter);

    auto *caption = new QLabel(tr("Zorvane音乐打铃系统"), this);
    caption->setObjectName(QStringLiteral("lblTitle"));
    QFont big = caption->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    caption->setFont(big);
    caption->setAlignment(Qt::AlignCenter);

    auto *version = new QLabel(versionText, this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 18);
    layout->addWidget(icon);
    layout->addWidget(caption);
    layout->addWidget(version);
}

void AboutWindow::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    close();
}

void AboutWindow::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(QColor(110, 126, 160), 2));
    // The 2 px pen reaches 1 px to either side of the rectangle's edge, so the inset by 1 keeps
    // the whole stroke inside the window.
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}
