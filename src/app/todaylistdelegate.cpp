#include "todaylistdelegate.h"

#include "scheduler/todaylist.h"

void TodayListDelegate::initStyleOption(QStyleOptionViewItem *option,
                                        const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(TodayList::MissingRole).toBool())
        option->palette.setColor(QPalette::Text, QColor(TodayList::missingColor()));
}
