#pragma once

#include <QStyledItemDelegate>

// Draws the plan list's entries, the current plan in bold behind a "▶", so
// the operator sees which plan rings (a suffix would not fit the list beside
// a name of eight characters). The entry's own text stays the plan's name:
// every command reads it as such.
class CurrentPlanDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // An entry whose data under this role is true is the current plan.
    static constexpr int CurrentRole = Qt::UserRole + 1;

    static QString mark() { return QStringLiteral("▶"); }

    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
