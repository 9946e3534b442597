/*
 * Builds the plan manager dialog and carries out its commands on plans and their records. The
 * constructor lays out the widgets and menus before the first fill; from then on a change of plan
 * goes through viewjihua(), which reloads m_records from the database and redraws the grid from
 * it. Grid rows and m_records share one index, so whatever changes one must change the other. Plan
 * changes go through m_book and record deletions straight to the database, while the record editor
 * reports back by signals. Buttons, pop-up menus and the mouse handling in eventFilter() end in
 * the same command methods.
 */
#include "viewwindow.h"

#include "currentplandelegate.h"
#include "inpuwindow.h"
#include "plangrid.h"

#include "common/appstate.h"
#include "common/gridformat.h"
#include "common/prompter.h"
#include "common/systemlog.h"
#include "data/database.h"
#include "playback/belltable.h"
#include "playback/mediainfo.h"
#include "playback/playdispatcher.h"
#include "playback/playtarget.h"
#include "scheduler/bellscheduler.h"
#include "scheduler/bellstatus.h"
#include "settings/zonetable.h"
#include "ui/accessiblenames.h"
#include "ui/songfont.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

namespace {

// Marked for translation under the ViewWindow context here and translated by tr() only when shown,
// since a constant is set up too early for that.
const char *const NoPlan = QT_TRANSLATE_NOOP("ViewWindow", "请先新建或选择一个计划！");
const char *const NoRecord = QT_TRANSLATE_NOOP("ViewWindow", "此计划还没有记录，请先添加记录！");

// A cell that was never given an item has a null item(), which reads as empty text.
QString cellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

QStringList rowCells(const QTableWidget *grid, int row)
{
    QStringList cells;
    for (int column = 0; column < PlanGrid::Columns; ++column)
        cells.append(cellText(grid, row, column));
    return cells;
}

} // namespace

// m_services is declared before m_book, so it is already set when m_book is built from its
// context. Both callbacks do nothing without a scheduler.
ViewWindow::ViewWindow(const PlanServices &services, QWidget *parent)
    : QDialog(parent), m_services(services),
      m_book(
          m_services.context,
          [this] {
              if (m_services.scheduler)
                  m_services.scheduler->loadtoday(0);
          },
          [this](const QString &name) {
              // A day that rings a plan by date keeps showing that plan.
              if (m_services.scheduler && m_services.scheduler->status()->datedPlan().isEmpty())
                  m_services.scheduler->status()->setPlanName(name);
          })
{
    setObjectName(QStringLiteral("view"));
    setWindowTitle(tr("计划管理"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The order matters: fillList() writes to the list and grid that build() creates. The hold on
    // the shutdown taken last is given back in done().
    build();
    buildMenus();
    fillList();
    m_book.holdShutdown();
}

ViewWindow::~ViewWindow() = default;

// Null again once the editor is closed: it deletes itself then, and the QPointer clears.
InpuWindow *ViewWindow::editor() const
{
    return m_editor;
}

void ViewWindow::build()
{
    setFixedSize(900, 560);
    auto *plansLabel = new QLabel(tr("计划列表"), this);
    plansLabel->setObjectName(QStringLiteral("Label1"));
    plansLabel->setGeometry(12, 8, 160, 22);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    SongFont::apply(m_list, 12);
    m_list->setGeometry(12, 32, 160, 470);
    m_list->setItemDelegate(new CurrentPlanDelegate(m_list));
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
    // Selecting a plan by mouse, keyboard or code shows its records from the first one; code that
    // wants a single reload at its end blocks the list's signals.
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this] { viewjihua(QStringLiteral("1|1")); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &ViewWindow::renamePlan);

    m_nameBox = new QLineEdit(this);
    m_nameBox->setObjectName(QStringLiteral("Text1"));
    SongFont::apply(m_nameBox, 10.5);
    m_nameBox->setMaxLength(PlanBook::MaxNameLength);
    m_nameBox->setText(tr("输入计划名"));
    m_nameBox->installEventFilter(this);
    m_nameBox->hide();
    plansLabel->setBuddy(m_list);
    AccessibleNames::name(m_list, plansLabel->text());
    AccessibleNames::name(m_nameBox, tr("计划名"));

    connect(addButton("Command1", tr("新建"), tr("新建计划"), QRect(12, 512, 38, 32)),
            &QPushButton::clicked, this, &ViewWindow::newPlan);
    connect(addButton("Command2", tr("删除"), tr("删除所选计划"), QRect(53, 512, 38, 32)),
            &QPushButton::clicked, this, &ViewWindow::deletePlan);
    connect(addButton("Command5", tr("改名"), tr("重命名"), QRect(94, 512, 38, 32)),
            &QPushButton::clicked, this, &ViewWindow::renamePlan);
    connect(addButton("Command7", tr("启用"), tr("立即启用此计划"), QRect(135, 512, 38, 32)),
            &QPushButton::clicked, this, &ViewWindow::useAsCurrentPlan);

    auto *contentLabel = new QLabel(tr("计划内容"), this);
    contentLabel->setObjectName(QStringLiteral("Label2"));
    contentLabel->setGeometry(186, 8, 200, 22);

    const QList<GridColumn> columns = GridFormat::parse(PlanGrid::format());
    m_grid = new QTableWidget(0, int(columns.size()), this);
    m_grid->setObjectName(QStringLiteral("MSFlexGrid1"));
    contentLabel->setBuddy(m_grid);
    AccessibleNames::name(m_grid, contentLabel->text());
    m_grid->setGeometry(186, 32, 702, 470);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One unbroken block at most, so deleteRecords() can describe the selection by its first and
    // last row.
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_grid->verticalHeader()->setDefaultSectionSize(24);
    m_grid->setTextElideMode(Qt::ElideLeft); // a path shows its file name
    m_grid->setWordWrap(false);
    // Pixels by column index; a column beyond this list gets 36. The last width is only a start,
    // since the last section is stretched below.
    const QList<int> widths{34, 72, 200, 72, 40, 36, 36, 36, 36, 36, 36, 36, 10};
    for (int column = 0; column < columns.size(); ++column) {
        auto *header = new QTableWidgetItem(columns.at(column).header.trimmed());
        header->setTextAlignment(columns.at(column).alignment);
        m_grid->setHorizontalHeaderItem(column, header);
        m_grid->setColumnWidth(column, widths.value(column, 36));
    }
    // A school with zones sees them in the last column, the music's made narrower.
    m_showsZones = ZoneTable::read(*m_services.context.settings).isConfigured();
    // What the music column gives up goes to the last column, which is stretched over the width
    // left.
    if (m_showsZones) {
        m_grid->horizontalHeaderItem(PlanGrid::Zones)->setText(PlanGrid::zonesHeader());
        m_grid->setColumnWidth(PlanGrid::Music, 140);
    }
    m_grid->horizontalHeader()->setMinimumSectionSize(8);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the columns fit
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->viewport()->installEventFilter(this);

    connect(addButton("Command3", tr("添加"), tr("添加记录"), QRect(620, 512, 84, 32)),
            &QPushButton::clicked, this, &ViewWindow::addRecord);
    connect(addButton("Command4", tr("删除"), tr("删除所选记录"), QRect(712, 512, 84, 32)),
            &QPushButton::clicked, this, &ViewWindow::deleteRecords);
    connect(addButton("Command6", tr("修改"), tr("编辑此记录"), QRect(804, 512, 84, 32)),
            &QPushButton::clicked, this, &ViewWindow::editRecord);
}

QPushButton *ViewWindow::addButton(const char *name, const QString &text, const QString &tip,
                                   const QRect &rect)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    button->setGeometry(rect);
    // Keeps Enter in the dialog from pressing a button the operator did not choose.
    button->setAutoDefault(false);
    return button;
}

// The object names given here are lookup keys: prepareListMenu() and prepareGridMenu() find the
// entries by them, so a renamed entry must be renamed there too.
void ViewWindow::buildMenus()
{
    const auto addEntry = [this](QMenu *menu, const char *name, const QString &text,
                                 void (ViewWindow::*slot)()) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        // The two information entries pass no slot; they only display text.
        if (slot)
            connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_listMenu = new QMenu(this);
    m_listMenu->setObjectName(QStringLiteral("listmenu"));
    addEntry(m_listMenu, "lnew", tr("新建"), &ViewWindow::newPlan);
    addEntry(m_listMenu, "ldel", tr("删除"), &ViewWindow::deletePlan);
    addEntry(m_listMenu, "lren", tr("改名"), &ViewWindow::renamePlan);
    m_listMenu->addSeparator();
    addEntry(m_listMenu, "luser", tr("启用此计划"), &ViewWindow::useAsCurrentPlan);

    m_gridMenu = new QMenu(this);
    m_gridMenu->setObjectName(QStringLiteral("jihuamenu"));
    addEntry(m_gridMenu, "jadd", tr("增加"), &ViewWindow::addRecord);
    addEntry(m_gridMenu, "jedit", tr("编辑"), &ViewWindow::editRecord);
    addEntry(m_gridMenu, "jdel", tr("删除"), &ViewWindow::deleteRecords);
    m_gridMenu->addSeparator();
    QMenu *info = m_gridMenu->addMenu(tr("查看音乐信息"));
    info->setObjectName(QStringLiteral("viewfileinfoMenu"));
    // The submenu is greyed through its own action, so that action needs a name besides the
    // menu's.
    info->menuAction()->setObjectName(QStringLiteral("viewfileinfo"));
    addEntry(info, "wenjian", tr("文件："), nullptr);
    addEntry(info, "changdu", tr("曲长："), nullptr);
    addEntry(m_gridMenu, "jnowplay", tr("立即播放"), &ViewWindow::playRecordNow);
}

// The item's text is the plan's name and its only key here, so nothing may be added to that text
// for display.
QString ViewWindow::selectedPlan() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item ? item->text() : QString();
}

// Rereads the plans and keeps the selected row number, not the name. With no row selected before,
// as on opening, the book's current index is taken.
void ViewWindow::fillList()
{
    const int before = m_list->currentRow();
    const PlanBook::Listing listing = m_book.list();
    {
        // Clearing and reselecting would each fire currentRowChanged and reload the grid; blocked,
        // the records are loaded once by the call at the end.
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        m_list->addItems(listing.names);
        if (!listing.names.isEmpty()) {
            const int last = int(listing.names.size()) - 1;
            // Deleting the last of five plans leaves before at 4 and last at 3, so row 3 is
            // selected.
            m_list->setCurrentRow(before < 0 ? listing.currentIndex : std::min(before, last));
        }
    }
    markCurrentPlan();
    viewjihua(QStringLiteral("1|1"));
}

void ViewWindow::markCurrentPlan()
{
    const QString current = m_services.context.state->CurrentPlan;
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        const bool isCurrent = !current.isEmpty() && item->text() == current;
        // The mark is kept in a data role, which leaves the text as the bare name selectedPlan()
        // returns. Each entry is set either way, so the previous current plan loses its mark.
        item->setData(CurrentPlanDelegate::CurrentRole, isCurrent);
        item->setToolTip(isCurrent ? tr("当前计划：今日的铃声按此计划播放") : QString());
    }
}

// Rows in lineshu3 count from 1, those of the grid and its scroll bar from 0, hence the
// subtractions below.
void ViewWindow::viewjihua(const QString &lineshu3)
{
    const PlanGrid::Position position = PlanGrid::position(lineshu3);
    // Emptied first, so that without a selected plan the grid stays blank.
    m_grid->setRowCount(0);
    const QString plan = selectedPlan();
    if (plan.isEmpty())
        return;
    m_records = m_services.context.database->planRecords(plan);
    m_grid->setRowCount(int(m_records.size()));
    for (int row = 0; row < m_records.size(); ++row)
        showRecord(row);
    if (m_records.isEmpty())
        return;
    const int rows = int(m_records.size());
    // After a deletion the wanted row may be gone: "9|3" with 8 records selects row index 7 and
    // scrolls towards it, while with 9 records it selects index 8 with index 2 on top.
    const bool beyond = position.row > rows;
    m_grid->setCurrentCell((beyond ? rows : position.row) - 1, 0);
    m_grid->verticalScrollBar()->setValue((beyond ? rows : position.top) - 1);
}

// Reads m_records, which must already hold the record at this row. shownMusic changes only the
// displayed cell, not the record's playname.
void ViewWindow::showRecord(int row, const QString &shownMusic)
{
    QStringList cells = PlanGrid::row(row + 1, m_records.at(row), *m_services.bells);
    if (!shownMusic.isEmpty())
        cells[PlanGrid::Music] = shownMusic;
    if (m_showsZones)
        cells.append(PlanGrid::zonesCell(m_records.at(row)));
    for (int column = 0; column < cells.size(); ++column) {
        auto *item = new QTableWidgetItem(cells.at(column));
        item->setTextAlignment(Qt::AlignCenter);
        if (column == PlanGrid::Music)
            item->setToolTip(cells.at(column)); // a long path is cut on its left
        // The table owns the item and deletes the one it replaces, so a row can be shown again
        // after an edit.
        m_grid->setItem(row, column, item);
    }
}

// The old size is the new row's index: with 4 records the new one goes to index 4 and is numbered
// 5. The record is stored before showRecord() looks it up.
void ViewWindow::appendRecord(const ScheduleRecord &record, const QString &shownMusic)
{
    const int row = int(m_records.size());
    m_records.append(record);
    m_grid->insertRow(row);
    showRecord(row, shownMusic);
    m_grid->setCurrentCell(row, PlanGrid::Number);
    m_grid->scrollToItem(m_grid->item(row, PlanGrid::Number));
}

// Found by id, so the selected row plays no part; an id that is not in the list changes nothing.
void ViewWindow::replaceRecord(const ScheduleRecord &record, const QString &shownMusic)
{
    for (int row = 0; row < m_records.size(); ++row) {
        if (m_records.at(row).id == record.id) {
            m_records[row] = record;
            showRecord(row, shownMusic);
            return;
        }
    }
}

// --- the plans --------------------------------------------------------------

void ViewWindow::newPlan()
{
    if (!m_book.mayCreate(m_list->count()))
        return;
    showNameBox(true);
}

void ViewWindow::renamePlan()
{
    if (!hasPlan())
        return;
    showNameBox(false);
}

// Lays the one name box over the list, below the last plan for a new name or on the selected plan
// for a rename. m_creating tells commitName() which of the two it is finishing.
void ViewWindow::showNameBox(bool create)
{
    m_creating = create;
    // An empty list has no row to measure and gives a negative hint; 24 stands in for it.
    const int rowHeight = m_list->sizeHintForRow(0) > 0 ? m_list->sizeHintForRow(0) : 24;
    QRect place;
    if (create) {
        const int count = m_list->count();
        const QRect last = count > 0 ? m_list->visualItemRect(m_list->item(count - 1)) : QRect();
        place = QRect(0, count > 0 ? last.bottom() + 1 : 0, m_list->viewport()->width(), rowHeight);
        m_nameBox->setText(tr("请输入计划名"));
    } else {
        // Kept now, so the rename applies to this plan whichever row is selected when the name is
        // committed.
        m_oldName = selectedPlan();
        place = m_list->visualItemRect(m_list->currentItem());
        place.setWidth(m_list->viewport()->width());
        m_nameBox->setText(m_oldName);
    }
    // Item rectangles are relative to the list's viewport, but the box is a child of the dialog.
    const QPoint topLeft = m_list->viewport()->mapTo(this, place.topLeft());
    m_nameBox->setGeometry(m_list->x(), topLeft.y(), m_list->width(),
                           std::max(place.height(), m_nameBox->sizeHint().height()));
    m_nameBox->show();
    m_nameBox->raise();
    m_nameBox->selectAll();
    m_nameBox->setFocus();
}

// Finishes a new name or a rename, then refills the list whether or not the book accepted the
// name.
void ViewWindow::commitName()
{
    // Hiding the box takes its focus away, and that event could lead back here; the flag lets each
    // name through once.
    if (m_committing)
        return;
    m_committing = true;
    // Read before the box is cleared below.
    const QString typed = m_nameBox->text();
    m_nameBox->hide();
    m_nameBox->clear();
    if (m_creating) {
        const QString created = m_book.create(typed);
        // An empty result means no plan was made. Otherwise the new row is selected with signals
        // blocked, and fillList() carries that row number over: after three plans the fourth stays
        // at row 3.
        if (!created.isEmpty()) {
            const QSignalBlocker blocker(m_list);
            m_list->addItem(created);
            m_list->setCurrentRow(m_list->count() - 1);
        }
    } else {
        m_book.rename(m_oldName, typed);
    }
    fillList();
    m_committing = false;
}

void ViewWindow::deletePlan()
{
    if (!hasPlan())
        return;
    if (m_book.remove(selectedPlan()))
        fillList();
}

void ViewWindow::useAsCurrentPlan()
{
    if (!hasPlan())
        return;
    // Only the marks change; the list and the records shown stay as they are.
    if (m_book.makeCurrent(selectedPlan()))
        markCurrentPlan();
}

// Tells the operator to choose a plan when none is selected, so callers just return.
bool ViewWindow::hasPlan()
{
    if (m_list->currentRow() >= 0)
        return true;
    m_services.context.prompter->message(tr(NoPlan));
    return false;
}

void ViewWindow::prepareListMenu()
{
    // Creating stays possible with an empty list; deleting and renaming need a plan.
    const bool any = m_list->count() > 0;
    for (const char *name : {"ldel", "lren"})
        m_listMenu->findChild<QAction *>(QLatin1String(name))->setEnabled(any);
}

// --- the records ------------------------------------------------------------

void ViewWindow::prepareGridMenu()
{
    // The search is recursive because the file and length entries sit in the submenu.
    const auto entry = [this](const char *name) {
        return m_gridMenu->findChild<QAction *>(QLatin1String(name), Qt::FindChildrenRecursively);
    };
    entry("jadd")->setEnabled(m_list->count() > 0);
    const bool records = m_grid->rowCount() > 0;
    for (const char *name : {"jdel", "jedit", "viewfileinfo", "jnowplay"})
        entry(name)->setEnabled(records);
    const BellContext &context = m_services.context;
    // With no record or no player to measure with, the two information lines are left alone.
    if (!records || !context.measuringPlayer)
        return;
    // Uses the music text as the grid shows it in the current row.
    const MediaInfo info =
        mediainfo(cellText(m_grid, m_grid->currentRow(), PlanGrid::Music), *context.settings,
                  *m_services.bells, *context.measuringPlayer);
    entry("wenjian")->setText(info.fileLine);
    entry("changdu")->setText(info.lengthLine.trimmed());
}

void ViewWindow::addRecord()
{
    if (!hasPlan())
        return;
    openEditor(InpuWindow::Adding);
}

void ViewWindow::editRecord()
{
    if (!hasPlan())
        return;
    if (m_grid->rowCount() == 0 || m_grid->currentRow() < 0) {
        m_services.context.prompter->message(tr(NoRecord));
        return;
    }
    openEditor(InpuWindow::Editing);
}

// Adding hands the editor an empty record, editing a copy of the selected one; value() also gives
// an empty record for a row out of range.
void ViewWindow::openEditor(int mode)
{
    m_editorMode = qint16(mode);
    const int row = m_grid->currentRow();
    const ScheduleRecord editing =
        mode == InpuWindow::Editing ? m_records.value(row) : ScheduleRecord();
    auto *editor = new InpuWindow(m_services, m_editorMode, selectedPlan(), editing,
                                  int(m_records.size()), this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the editor's results come back through these signals.
    connect(editor, &InpuWindow::recordAdded, this, &ViewWindow::appendRecord);
    connect(editor, &InpuWindow::recordEdited, this, &ViewWindow::replaceRecord);
    m_editor = editor;
    editor->open(); // modal over the plan manager
}

// The current row is one end of the block and this returns the other: rows 2 to 5 give 2 when 5 is
// current and 5 when 2 is. A current row outside every selected range stands alone.
int ViewWindow::farEndOfSelection() const
{
    const int current = m_grid->currentRow();
    for (const QTableWidgetSelectionRange &range : m_grid->selectedRanges()) {
        if (range.topRow() <= current && current <= range.bottomRow())
            return range.topRow() == current ? range.bottomRow() : range.topRow();
    }
    return current;
}

void ViewWindow::deleteRecords()
{
    if (m_grid->rowCount() == 0 || m_grid->currentRow() < 0)
        return;
    // Read before the reload, which empties the grid and with it the current row and scroll
    // position.
    const int current = m_grid->currentRow();
    const int top = m_grid->verticalScrollBar()->value();
    // Selecting upwards puts the current row at the bottom, so the two ends are put in order:
    // current 2 and far end 5, or the reverse, both give 2 to 5.
    const int first = std::min(current, farEndOfSelection());
    const int last = std::max(current, farEndOfSelection());
    Prompter *prompter = m_services.context.prompter;
    const QString question =
        PlanGrid::deleteQuestion(rowCells(m_grid, first), rowCells(m_grid, last), first == last);
    if (prompter->message(question, tr("真的要删除吗？"), Prompter::Buttons::YesNo) ==
        Prompter::Answer::Yes) {
        const QString plan = selectedPlan().trimmed();
        // m_records is not shortened while the rows go from the database, so the indexes stay
        // valid until the reload below.
        for (int row = first; row <= last && row < m_records.size(); ++row) {
            const ScheduleRecord &record = m_records.at(row);
            const QString &target = record.playname;
            const Database::Result result = m_services.context.database->deleteRecord(record.id);
            // A missing record is reported and the loop goes on; only a deletion that was carried
            // out is logged.
            if (result == Database::Result::NotFound)
                prompter->message(tr("不会吧，竟然找不到这个记录！！！"));
            else if (result == Database::Result::Done && m_services.context.log)
                m_services.context.log->addChange(
                    QStringLiteral("计划管理"),
                    QStringLiteral("计划“%1”删除记录 %2 %3").arg(plan, record.playtime, target));
        }
    }
    // Back to counting from 1: current 5 and top 2 give "6|3". If fewer rows are left, viewjihua()
    // falls back to the last one.
    viewjihua(QStringLiteral("%1|%2").arg(current + 1).arg(top + 1));
    // Told last, when the database already holds the result.
    if (m_services.scheduler)
        m_services.scheduler->recordsChanged(selectedPlan());
}

// Plays from the stored record, not the cells, whose music text may differ from playname. Without
// a selected record or a scheduler nothing happens.
void ViewWindow::playRecordNow()
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_records.size() || !m_services.scheduler)
        return;
    const ScheduleRecord &record = m_records.at(row);
    PlayRequest request;
    request.target = record.playname;
    request.volume = record.volu;
    request.zones = ZoneTable::splitNames(record.zones); // in its zones, as at its time
    m_services.scheduler->dispatcher()->play(request);
}

// Accepting, rejecting and closing the dialog all end here, which makes it the counterpart of
// holdShutdown() in the constructor. An editor still open is closed first.
void ViewWindow::done(int result)
{
    if (m_editor)
        m_editor->close();
    m_book.restoreShutdown();
    QDialog::done(result);
}

// Only a move to another control of this window commits the name box: a
// pop-up menu (the box's own included) or switching to another program to
// copy a name leaves the half-typed name in the box.
bool ViewWindow::movesWithinTheWindow(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

// Serves the name box and the mouse on the list and grid viewports. Returning true keeps the event
// from the widget.
bool ViewWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_nameBox) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Both keys are swallowed even when the box is empty, so the dialog does not act on
            // them too.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (m_nameBox->text().isEmpty())
                    m_nameBox->hide(); // hidden empty: nothing to commit
                else
                    commitName();
                return true;
            }
            if (key == Qt::Key_Escape) {
                // Cleared before hiding, so losing the focus finds no text to commit; swallowed,
                // so that Escape does not close the whole dialog.
                m_nameBox->clear();
                m_nameBox->hide();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && m_nameBox->isVisible() && !m_committing &&
                   movesWithinTheWindow(static_cast<QFocusEvent *>(event)->reason())) {
            // An empty box keeps the focus until a name is typed or Enter or Escape ends it. The
            // focus is still moving at this point, so it is taken back from the event loop, and
            // only if the box has not been hidden meanwhile.
            if (m_nameBox->text().isEmpty())
                QTimer::singleShot(0, m_nameBox, [this] {
                    if (m_nameBox->isVisible())
                        m_nameBox->setFocus();
                });
            else
                commitName();
        }
        return false;
    }
    const bool onList = watched == m_list->viewport();
    const bool onGrid = watched == m_grid->viewport();
    if (!onList && !onGrid)
        return false;
    // Paint, wheel, key and other events on the viewports pass through untouched.
    const auto *mouse = dynamic_cast<const QMouseEvent *>(event);
    if (!mouse)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The right button opens the menu without changing the selection.
        return mouse->button() == Qt::RightButton;
    case QEvent::MouseButtonRelease:
        // Clicking the plan already selected changes no row and fires no currentRowChanged; this
        // reloads its records all the same.
        if (onList && mouse->button() == Qt::LeftButton)
            viewjihua(QStringLiteral("1|1"));
        if (mouse->button() != Qt::RightButton)
            return false;
        // The entries are brought up to date before the menu appears, since they depend on the
        // rows at that moment.
        if (onList) {
            prepareListMenu();
            m_listMenu->popup(mouse->globalPosition().toPoint());
        } else {
            prepareGridMenu();
            m_gridMenu->popup(mouse->globalPosition().toPoint());
        }
        return true;
    case QEvent::MouseButtonDblClick:
        // A double click on the list goes on to the widget, whose itemDoubleClicked starts a
        // rename.
        if (!onGrid || mouse->button() != Qt::LeftButton)
            return false;
        // With no plans at all the double click is swallowed without the message addRecord() would
        // show.
        if (m_list->count() == 0)
            return true;
        if (m_grid->rowCount() == 0)
            addRecord();
        else
            editRecord();
        return true;
    default:
        return false;
    }
}
