#pragma once

#include "common/prompter.h"

// The prompter of the running program: real message boxes and file dialogs,
// with Qt's translations giving the standard buttons their Chinese texts.
//
// For tests that start the real executable: when the environment variable
// ZORVANE_AUTOANSWER is set ("yes", "no", "ok" or "cancel"), nothing is
// shown; each message is written to standard error as
// "prompt: <title>: <text>" and answered with that answer where the
// buttons allow it (else the first button), and dialogs are cancelled.
class WidgetPrompter final : public Prompter
{
public:
    Answer message(const QString &text, const QString &title, Buttons buttons) override;
    QString openFile(const QString &title, const QString &filter,
                     const QString &initialFolder) override;
    QString browseFolder(const QString &title) override;

    // "desc|patterns|desc|patterns" as the program keeps it, in Qt's form
    // "desc (patterns);;desc (patterns)" with the patterns blank-separated.
    static QString toQtFilter(const QString &filter);
    static QString programTitle();
};
