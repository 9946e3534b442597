/*
 * Edits the emergency signals, one grid row for each kind, together with a minimum volume and a
 * hotkey shared by all. The constructor reads the patterns into m_patterns and shows them; edits
 * stay in the widgets until accept() lays them over those patterns and writes the result to the
 * settings. Patterns, rows and signal kinds share one index from 0 to KindCount - 1. Cancelling
 * writes nothing.
 */
#include "emergencysettingsdialog.h"

#include "ui/accessiblenames.h"

#include "common/prompter.h"
#include "settings/inifile.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The settings are dereferenced at once and must not be null. Neither pointer is owned, and both
// must stay valid while the dialog is in use.
EmergencySettingsDialog::EmergencySettingsDialog(IniFile *settings, Prompter *prompter,
                                                 QWidget *parent)
    : QDialog(parent), m_settings(settings), m_prompter(prompter)
{
    setObjectName(QStringLiteral("EmergencySettings"));
    setWindowTitle(tr("紧急信号设置"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("信号"), this), 0, 0);
    grid->addWidget(new QLabel(tr("声音文件（空：默认信号音）"), this), 0, 1);
    grid->addWidget(new QLabel(tr("响（秒）"), this), 0, 3);
    grid->addWidget(new QLabel(tr("停（秒）"), this), 0, 4);
    for (int index = 0; index < EmergencyPattern::KindCount; ++index) {
        const SignalKind kind = EmergencyPattern::kindAt(index);
        m_patterns[index] = EmergencyPattern::read(*settings, kind);
        // Prefixes the object names of the row's widgets, which keeps them apart from those of the
        // other signals.
        const QString key = EmergencyPattern::keyOf(kind);
        Row &row = m_rows[index];
        const int line = index + 1;
        grid->addWidget(new QLabel(EmergencyPattern::shownName(kind), this), line, 0);
        row.file = new QLineEdit(m_patterns[index].file, this);
        row.file->setObjectName(key + QStringLiteral("_file"));
        row.file->setMinimumWidth(220);
        const QString shown = EmergencyPattern::shownName(kind);
        AccessibleNames::name(row.file, tr("%1信号的声音文件").arg(shown));
        grid->addWidget(row.file, line, 1);
        auto *browse = new QPushButton(tr("浏览..."), this);
        browse->setObjectName(key + QStringLiteral("_browse"));
        AccessibleNames::name(browse, tr("浏览%1信号的声音文件").arg(shown));
        // The index is captured by value, as the loop variable is gone when the button is clicked.
        // The method needs "this->" because the local button has the same name.
        connect(browse, &QPushButton::clicked, this, [this, index] { this->browse(index); });
        grid->addWidget(browse, line, 2);
        row.on = new QSpinBox(this);
        row.on->setObjectName(key + QStringLiteral("_on"));
        // A signal sounds for at least one second, while its pause below may be 0. A stored number
        // beyond the range is shown at the nearer end, 900 as 600, and OK then writes the shown
        // number even if nobody touched the box.
        row.on->setRange(1, 600);
        row.on->setValue(m_patterns[index].onSeconds);
        AccessibleNames::name(row.on, tr("%1信号响的秒数").arg(shown));
        grid->addWidget(row.on, line, 3);
        row.off = new QSpinBox(this);
        row.off->setObjectName(key + QStringLiteral("_off"));
        row.off->setRange(0, 600);
        row.off->setValue(m_patterns[index].offSeconds);
        AccessibleNames::name(row.off, tr("%1信号停的秒数").arg(shown));
        grid->addWidget(row.off, line, 4);
    }
    layout->addLayout(grid);

    auto *form = new QFormLayout;
    m_level = new QSpinBox(this);
    m_level->setObjectName(QStringLiteral("level"));
    // Set before the value, as a spin box's initial upper limit of 99 would turn 100 into 99.
    m_level->setRange(1, 100);
    m_level->setSuffix(QStringLiteral(" %"));
    m_level->setValue(EmergencyPattern::level(*settings));
    AccessibleNames::name(m_level, tr("信号最低主音量"));
    form->addRow(tr("信号最低主音量："), m_level);
    m_hotkey = new QKeySequenceEdit(QKeySequence(EmergencyPattern::hotkey(*settings)), this);
    m_hotkey->setObjectName(QStringLiteral("hotkey"));
    AccessibleNames::name(m_hotkey, tr("打开紧急信号窗口的快捷键"));
    // The key box takes the focus in a line edit of its own, which is what a
    // screen reader announces.
    if (auto *keys = m_hotkey->findChild<QLineEdit *>())
        AccessibleNames::name(keys, m_hotkey->accessibleName());
    form->addRow(tr("打开紧急信号窗口的快捷键："), m_hotkey);
    layout->addLayout(form);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    // accept() is virtual, so this connection to the base class's method still runs the override
    // that writes the settings.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// The chosen path goes into the row's edit box only and reaches the settings with OK. An empty
// result keeps the text that was there.
void EmergencySettingsDialog::browse(int index)
{
    const QString file = m_prompter->openFile(
        tr("选择信号声音"), tr("声音文件 (*.wav *.mp3 *.wma *.ogg *.flac *.mid);;所有文件 (*)"),
        QString());
    if (!file.isEmpty())
        m_rows[index].file->setText(file);
}

void EmergencySettingsDialog::accept()
{
    for (int index = 0; index < EmergencyPattern::KindCount; ++index) {
        // Starting from the pattern as it was read keeps whatever it holds besides the three
        // values edited here.
        EmergencyPattern pattern = m_patterns[index];
        // A text of nothing but spaces becomes empty, which selects the default tone.
        pattern.file = m_rows[index].file->text().trimmed();
        pattern.onSeconds = m_rows[index].on->value();
        pattern.offSeconds = m_rows[index].off->value();
        pattern.write(*m_settings);
    }
    EmergencyPattern::writeLevel(*m_settings, m_level->value());
    // The portable form does not vary with the platform or the interface language. A cleared key
    // box is written as an empty text.
    EmergencyPattern::writeHotkey(*m_settings,
                                  m_hotkey->keySequence().toString(QKeySequence::PortableText));
    // Called last, so the settings are complete when the caller sees the dialog accepted. Without
    // the class name this would call itself without end.
    QDialog::accept();
}
