/*
 * Shows today's list in a table that follows the list's own idea of its top row. The constructor
 * fixes the look and switches off editing, selection and focus; showList() then attaches a list,
 * which must not be null, and each later move or reset of it scrolls the view again.
 */
#include "todaylistgrid.h"

#include "todaylistdelegate.h"

#include "common/gridformat.h"
#include "scheduler/todaylist.h"

#include <QHeaderView>
#include <QScrollBar>

TodayListGrid::TodayListGrid(QWidget *parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("MSFlexGrid1"));
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setItemDelegate(new TodayListDelegate(this));
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

    // The light grid look, with grey fixed cells, on the dark window.
    QPalette light = palette();
    light.setColor(QPalette::Button, QColor(224, 224, 224));
    light.setColor(QPalette::Window, QColor(224, 224, 224));
    light.setColor(QPalette::WindowText, Qt::black);
    setPalette(light);
}

void TodayListGrid::showList(TodayList *list)
{
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    setModel(list);
    // Read after setModel(), because the header has no sections to size until a model is in place.
    const QList<GridColumn> columns = list->columns();
    for (int c = 0; c < columns.size(); ++c)
        setColumnWidth(c, fontMetrics().horizontalAdvance(columns.at(c).header) + 12);
    connect(list, &TodayList::firstVisibleRowChanged, this, &TodayListGrid::scrollToFirstVisible);
    // Connected after setModel(), so on a reset the view's own slot runs first and the scrolling
    // comes last.
    connect(list, &QAbstractItemModel::modelReset, this, &TodayListGrid::scrollToFirstVisible);
    scrollToFirstVisible();
}

void TodayListGrid::scrollToFirstVisible()
{
    // Lays the rows out now, since the scroll bar's range is stale until then and would clamp the
    // new value.
    doItemsLayout();
    // Scrolling goes by whole rows, so a first visible row of 1 gives value 0, the top.
    verticalScrollBar()->setValue(m_list->firstVisibleRow() - 1);
}
