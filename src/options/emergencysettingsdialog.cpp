#include "emergencysettingsdialog.h"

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

EmergencySettingsDialog::EmergencySettingsDialog(IniFile *settings, Prompter *prompter,
                                                 QWidget *parent)
    : QDialog(parent), m_settings(settings), m_prompter(prompter)
{
    setObjectName(QStringLiteral("EmergencySettings"));
    setWindowTitle(QStringLiteral("紧急信号设置"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("信号"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("声音文件（空：默认信号音）"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("响（秒）"), this), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("停（秒）"), this), 0, 4);
    for (int index = 0; index < EmergencyPattern::KindCount; ++index) {
        const SignalKind kind = EmergencyPattern::kindAt(index);
        m_patterns[index] = EmergencyPattern::read(*settings, kind);
        const QString key = EmergencyPattern::keyOf(kind);
        Row &row = m_rows[index];
        const int line = index + 1;
        grid->addWidget(new QLabel(EmergencyPattern::name(kind), this), line, 0);
        row.file = new QLineEdit(m_patterns[index].file, this);
        row.file->setObjectName(key + QStringLiteral("_file"));
        row.file->setMinimumWidth(220);
        grid->addWidget(row.file, line, 1);
        auto *browse = new QPushButton(QStringLiteral("浏览..."), this);
        connect(browse, &QPushButton::clicked, this, [this, index] { this->browse(index); });
        grid->addWidget(browse, line, 2);
        row.on = new QSpinBox(this);
        row.on->setObjectName(key + QStringLiteral("_on"));
        row.on->setRange(1, 600);
        row.on->setValue(m_patterns[index].onSeconds);
        grid->addWidget(row.on, line, 3);
        row.off = new QSpinBox(this);
        row.off->setObjectName(key + QStringLiteral("_off"));
        row.off->setRange(0, 600);
        row.off->setValue(m_patterns[index].offSeconds);
        grid->addWidget(row.off, line, 4);
    }
    layout->addLayout(grid);

    auto *form = new QFormLayout;
    m_level = new QSpinBox(this);
    m_level->setObjectName(QStringLiteral("level"));
    m_level->setRange(1, 100);
    m_level->setSuffix(QStringLiteral(" %"));
    m_level->setValue(EmergencyPattern::level(*settings));
    form->addRow(QStringLiteral("信号最低主音量："), m_level);
    m_hotkey = new QKeySequenceEdit(QKeySequence(EmergencyPattern::hotkey(*settings)), this);
    m_hotkey->setObjectName(QStringLiteral("hotkey"));
    form->addRow(QStringLiteral("打开紧急信号窗口的快捷键："), m_hotkey);
    layout->addLayout(form);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void EmergencySettingsDialog::browse(int index)
{
    const QString file = m_prompter->openFile(
        QStringLiteral("选择信号声音"),
        QStringLiteral("声音文件 (*.wav *.mp3 *.wma *.ogg *.flac *.mid);;所有文件 (*)"), QString());
    if (!file.isEmpty())
        m_rows[index].file->setText(file);
}

void EmergencySettingsDialog::accept()
{
    for (int index = 0; index < EmergencyPattern::KindCount; ++index) {
        EmergencyPattern pattern = m_patterns[index];
        pattern.file = m_rows[index].file->text().trimmed();
        pattern.onSeconds = m_rows[index].on->value();
        pattern.offSeconds = m_rows[index].off->value();
        pattern.write(*m_settings);
    }
    EmergencyPattern::writeLevel(*m_settings, m_level->value());
    EmergencyPattern::writeHotkey(*m_settings,
                                  m_hotkey->keySequence().toString(QKeySequence::PortableText));
    QDialog::accept();
}
