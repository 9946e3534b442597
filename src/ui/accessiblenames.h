#pragma once

#include <QString>

class QWidget;

// Names for assistive technology (Qt's accessibility) on the controls that
// show no text of their own: text boxes, lists, grids, spin arrows, picture
// buttons and unlabelled tick boxes.
namespace AccessibleNames {

// Gives control the name unless it already has one.
void name(QWidget *control, const QString &accessibleName);

// The name assistive technology reads for control: its accessible name, else
// what Qt derives (a button's caption, a label buddy's text).
QString spoken(QWidget *control);

} // namespace AccessibleNames
