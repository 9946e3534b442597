#pragma once

#include "scheduler/emergencypattern.h"

#include <QDialog>

#include <array>

class IniFile;
class Prompter;
class QKeySequenceEdit;
class QLineEdit;
class QSpinBox;

// The emergency signals' settings: for each signal a sound file of the
// school's own ("" for the program's tone) and its rhythm (seconds on, seconds
// off), the signals' minimum master volume and the key combination that opens
// the emergency window. "确定" writes them to bell.ini's section "紧急信号".
class EmergencySettingsDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmergencySettingsDialog)
public:
    EmergencySettingsDialog(IniFile *settings, Prompter *prompter, QWidget *parent = nullptr);

    void accept() override;

private:
    void browse(int index);

    struct Row
    {
        QLineEdit *file = nullptr;
        QSpinBox *on = nullptr;
        QSpinBox *off = nullptr;
    };

    IniFile *m_settings;
    Prompter *m_prompter;
    std::array<EmergencyPattern, EmergencyPattern::KindCount> m_patterns;
    std::array<Row, EmergencyPattern::KindCount> m_rows;
    QSpinBox *m_level = nullptr;
    QKeySequenceEdit *m_hotkey = nullptr;
};
