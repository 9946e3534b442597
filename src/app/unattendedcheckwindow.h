#pragma once

#include "startup/unattendedcheck.h"

#include <QDialog>

#include <functional>

class QVBoxLayout;

// "无人值守检查": the unattended check's lines, each with a green or red mark
// and, when red, how to fix it; "重新检查" runs it again.
class UnattendedCheckWindow final : public QDialog
{
    Q_OBJECT
public:
    using Run = std::function<QList<UnattendedCheck::Line>()>;

    explicit UnattendedCheckWindow(Run run, QWidget *parent = nullptr);

    void refresh();

private:
    Run m_run;
    QWidget *m_lines = nullptr;
    QVBoxLayout *m_layout = nullptr;
};
