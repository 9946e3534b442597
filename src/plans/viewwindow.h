#pragma once

#include "planbook.h"
#include "planservices.h"

#include "data/schedulerecord.h"

#include <QDialog>
#include <QPointer>

class InpuWindow;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTableWidget;

// The plan manager "计划管理": the plan list on the left (create, rename,
// delete, make current), the selected plan's records in the grid on the
// right (add, edit, delete, play now, media information). While it is open
// the end of the day shuts nothing down.
class ViewWindow final : public QDialog
{
    Q_OBJECT
public:
    explicit ViewWindow(const PlanServices &services, QWidget *parent = nullptr);
    ~ViewWindow() override;

    // Refills the grid with the selected plan's records; lineshu3 is "R|T",
    // the row to select and the top visible row.
    void viewjihua(const QString &lineshu3);

    // The mode the record editor last opened in ("xinorren"): 1 adding, 2 editing.
    qint16 editorMode() const { return m_editorMode; }

    QString selectedPlan() const;
    QTableWidget *grid() const { return m_grid; }
    QMenu *listMenu() const { return m_listMenu; }
    QMenu *gridMenu() const { return m_gridMenu; }
    // The record editor while it is open.
    InpuWindow *editor() const;

    // The pop-up menus' entries enabled (and the information filled) as they
    // are when the right button is released.
    void prepareListMenu();
    void prepareGridMenu();

    // The plans' and records' commands; the comment names the pop-up menu
    // entry of each.
    void newPlan();          // lnew
    void deletePlan();       // ldel
    void renamePlan();       // lren
    void useAsCurrentPlan(); // luser
    void addRecord();        // jadd
    void editRecord();       // jedit
    void deleteRecords();    // jdel
    void playRecordNow();    // jnowplay

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void buildMenus();
    QPushButton *addButton(const char *name, const QString &text, const QString &tip,
                           const QRect &rect);
    void fillList();
    // Row `row` of the grid shows m_records[row], its music as shownMusic
    // when one is given.
    void showRecord(int row, const QString &shownMusic = QString());
    // The editor's records: a new last one, or one in place of the row edited.
    void appendRecord(const ScheduleRecord &record, const QString &shownMusic);
    // The shown record with the same row id takes the edited one's place.
    void replaceRecord(const ScheduleRecord &record, const QString &shownMusic);
    // The current plan's entry in bold behind "▶".
    void markCurrentPlan();
    void showNameBox(bool create);
    void commitName();
    static bool movesWithinTheWindow(Qt::FocusReason reason);
    void openEditor(int mode);
    bool hasPlan();
    int farEndOfSelection() const;

    PlanServices m_services;
    qint16 m_editorMode = 1;
    QList<ScheduleRecord> m_records; // the selected plan's, in the grid's order
    bool m_showsZones = false;
    PlanBook m_book;
    QListWidget *m_list;
    QLineEdit *m_nameBox;
    QTableWidget *m_grid;
    QMenu *m_listMenu;
    QMenu *m_gridMenu;
    QPointer<InpuWindow> m_editor;
    bool m_creating = false;
    bool m_committing = false;
    QString m_oldName;
};
