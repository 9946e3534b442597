/*
 * Factories for named child widgets at fixed places; the parent owns the widget, and the returned
 * pointer lets the caller add further settings.
 */
#pragma once

#include <QRect>
#include <QString>

class PictureBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

// The main window's controls, made with their names as objectName.
namespace Controls {

QPushButton *addButton(QWidget *parent, const char *name, const QString &caption,
                       const QRect &geometry);
QLabel *addLabel(QWidget *parent, const char *name, const QString &caption, const QRect &geometry);
QGroupBox *addFrame(QWidget *parent, const char *name, const QString &caption,
                    const QRect &geometry);
// Takes a QString because callers number their pictures, as in Image1_0.
PictureBox *addPicture(QWidget *parent, const QString &name, const QRect &geometry);

} // namespace Controls
