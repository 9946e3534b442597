#pragma once

#include <QStyledItemDelegate>

// Draws today's list: a row whose file or folder is missing in the list's
// red (TodayList::MissingRole), every other cell as usual.
class TodayListDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
