#include "accessiblenames.h"

#include <QAccessible>
#include <QWidget>

namespace AccessibleNames {

void name(QWidget *control, const QString &accessibleName)
{
    if (control && control->accessibleName().isEmpty())
        control->setAccessibleName(accessibleName);
}

void fromToolTips(QWidget *window)
{
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (control->toolTip().isEmpty() || !spoken(control).isEmpty())
            continue;
        control->setAccessibleName(control->toolTip());
    }
}

QString spoken(QWidget *control)
{
    if (!control->accessibleName().isEmpty())
        return control->accessibleName();
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
    return face ? face->text(QAccessible::Name).trimmed() : QString();
}

} // namespace AccessibleNames
