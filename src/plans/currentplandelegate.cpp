/*
 * Changes only the style option used for painting, after the base class has filled it from the
 * model.
 */
#include "currentplandelegate.h"

void CurrentPlanDelegate::initStyleOption(QStyleOptionViewItem *option,
                                          const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(CurrentRole).toBool())
        return;
    option->text = mark() + option->text;
    option->font.setBold(true);
}
