#pragma once

#include <QStyledItemDelegate>

// Draws today's list: rows the model marks with TodayList::AlertRole (a play
// that failed) in red, every other row as the view's palette has it.
class TodayListDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QColor alertColor();

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
