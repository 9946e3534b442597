/*
 * Colours failed rows by changing the palette in the style option after the base class has filled
 * it.
 */
#include "todaylistdelegate.h"

#include "scheduler/todaylist.h"

QColor TodayListDelegate::alertColor()
{
    return QColor(Qt::red);
}

void TodayListDelegate::initStyleOption(QStyleOptionViewItem *option,
                                        const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(TodayList::AlertRole).toBool()) {
        option->palette.setColor(QPalette::Text, alertColor());
        // Set as well, so a row drawn as selected stays red.
        option->palette.setColor(QPalette::HighlightedText, alertColor());
    }
}
