#pragma once

#include <QPointer>
#include <QTableView>

class TodayList;

// Today's list on the main window (MSFlexGrid1): read-only, no selection,
// each column as wide as its header, scrolled so that the list's first
// visible row stays on top as the day goes on.
class TodayListGrid final : public QTableView
{
    Q_OBJECT
public:
    explicit TodayListGrid(QWidget *parent = nullptr);

    void showList(TodayList *list);

private:
    void scrollToFirstVisible();

    QPointer<TodayList> m_list;
};
