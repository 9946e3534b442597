/*
 * Edits a list of zones in a two-column table and writes it back in one piece. The constructor
 * fills the table from the settings; adding and removing change only the table, so cancelling
 * leaves the settings as they were. save() gathers the rows with shownZones(), has ZoneTable look
 * for a problem, writes, and closes the dialog only when both steps succeed.
 */
#include "zonedialog.h"

#include "common/prompter.h"
#include "settings/zonetable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QPushButton *addButton(QWidget *parent, QBoxLayout *layout, const char *name,
                       const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Keeps Enter, pressed elsewhere in the dialog, from clicking a button nobody chose.
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

} // namespace

ZoneDialog::ZoneDialog(IniFile *settings, Prompter *prompter, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_settings(settings), m_prompter(prompter), m_grid(new QTableWidget(0, 2, this))
{
    setObjectName(QStringLiteral("zones"));
    setWindowTitle(tr("区域"));
    auto *layout = new QVBoxLayout(this);
    auto *hint =
        new QLabel(tr("每个区域一个声音输出。输出留空为默认输出；声卡写PulseAudio输出名称"
                      "（pactl list short sinks）；网络区域写 snapcast:管道路径,延迟毫秒数。"),
                   this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    m_grid->setObjectName(QStringLiteral("zoneGrid"));
    m_grid->setHorizontalHeaderLabels({tr("名称"), tr("声音输出")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    m_grid->setColumnWidth(0, 100);
    layout->addWidget(m_grid);
    auto *buttons = new QHBoxLayout;
    connect(addButton(this, buttons, "zoneAdd", tr("增加")), &QPushButton::clicked, this,
            &ZoneDialog::addZone);
    connect(addButton(this, buttons, "zoneRemove", tr("删除")), &QPushButton::clicked, this,
            &ZoneDialog::removeZone);
    buttons->addStretch();
    connect(addButton(this, buttons, "zoneOk", tr("确定")), &QPushButton::clicked, this,
            &ZoneDialog::save);
    connect(addButton(this, buttons, "zoneCancel", tr("取消")), &QPushButton::clicked, this,
            &QDialog::reject);
    layout->addLayout(buttons);
    resize(520, 320);

    // Reads through m_settings at once, so the pointer must not be null.
    for (const Zone &zone : ZoneTable::read(*m_settings).configured())
        addRow(zone);
}

void ZoneDialog::addRow(const Zone &zone)
{
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    m_grid->setItem(row, 0, new QTableWidgetItem(zone.name));
    m_grid->setItem(row, 1, new QTableWidgetItem(zone.output));
}

void ZoneDialog::addZone()
{
    // The blank zone becomes the last row, hence rowCount() - 1 below, and its name cell opens for
    // typing. If it stays blank, shownZones() drops it.
    addRow({});
    m_grid->setCurrentCell(m_grid->rowCount() - 1, 0);
    m_grid->editItem(m_grid->currentItem());
}

void ZoneDialog::removeZone()
{
    // currentRow() is -1 when no cell is current, as in an empty table.
    if (m_grid->currentRow() >= 0)
        m_grid->removeRow(m_grid->currentRow());
}

QList<Zone> ZoneDialog::shownZones() const
{
    QList<Zone> zones;
    const auto text = [this](int row, int column) {
        // A cell that never got an item gives null and reads as empty text.
        const QTableWidgetItem *item = m_grid->item(row, column);
        return item ? item->text().trimmed() : QString();
    };
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        // A row with only a name or only an output is kept, so that ZoneTable::problem() gets to
        // judge it.
        if (!text(row, 0).isEmpty() || !text(row, 1).isEmpty())
            zones.append({text(row, 0), text(row, 1)});
    }
    return zones;
}

bool ZoneDialog::save()
{
    const QList<Zone> zones = shownZones();
    // Returning before the write leaves both the settings and the typed rows as they are.
    if (const QString problem = ZoneTable::problem(zones); !problem.isEmpty()) {
        m_prompter->message(problem);
        return false;
    }
    if (!ZoneTable(zones).write(*m_settings)) {
        m_prompter->message(tr("区域没有保存：设置文件无法写入。"));
        return false;
    }
    accept();
    return true;
}
