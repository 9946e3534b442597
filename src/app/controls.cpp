/*
 * Makes labels, buttons, frames and picture boxes by one pattern: create the widget on its parent,
 * set its objectName, set its geometry. The main window finds several of them again by findChild,
 * so a name is a lookup key and must not be changed alone.
 */
#include "controls.h"

#include "picturebox.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace Controls {

QPushButton *addButton(QWidget *parent, const char *name, const QString &caption,
                       const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    // Tab reaches the button, but a mouse click does not take the focus from the widget that has
    // it.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QLabel *addLabel(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

QGroupBox *addFrame(QWidget *parent, const char *name, const QString &caption,
                    const QRect &geometry)
{
    auto *frame = new QGroupBox(caption, parent);
    frame->setObjectName(QLatin1String(name));
    frame->setGeometry(geometry);
    return frame;
}

PictureBox *addPicture(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *picture = new PictureBox(parent);
    picture->setObjectName(name);
    picture->setGeometry(geometry);
    return picture;
}

} // namespace Controls
