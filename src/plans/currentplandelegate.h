#pragma once

#include <QStyledItemDelegate>

// Draws the plan list's entries, the current plan in bold and followed by
// "（当前）", so the operator sees which plan rings. The entry's own text
// stays the plan's name: every command reads it as such.
class CurrentPlanDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // An entry whose data under this role is true is the current plan.
    static constexpr int CurrentRole = Qt::UserRole + 1;

    static QString mark() { return QStringLiteral("（当前）"); }

    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
