/*
 * Sets and reads the names of controls, with an explicit accessible name taking precedence over a
 * derived one.
 */
#include "accessiblenames.h"

#include <QAccessible>
#include <QWidget>

namespace AccessibleNames {

void name(QWidget *control, const QString &accessibleName)
{
    if (control && control->accessibleName().isEmpty())
        control->setAccessibleName(accessibleName);
}

QString spoken(QWidget *control)
{
    if (!control->accessibleName().isEmpty())
        return control->accessibleName();
    // Qt may have no interface for the control, which gives an empty name.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
    return face ? face->text(QAccessible::Name).trimmed() : QString();
}

} // namespace AccessibleNames
