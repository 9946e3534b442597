#pragma once

#include "common/prompter.h"

#include <QCoreApplication>

#include <memory>

class QFileDialog;
class QWidget;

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
    Q_DECLARE_TR_FUNCTIONS(WidgetPrompter)

public:
    Answer message(const QString &text, const QString &title, Buttons buttons) override;
    QString openFile(const QString &title, const QString &filter,
                     const QString &initialFolder) override;
    QString browseFolder(const QString &title, const QString &initialFolder = QString()) override;

    // "desc|patterns|desc|patterns" as the program keeps it, in Qt's form
    // "desc (patterns);;desc (patterns)" with the patterns blank-separated.
    static QString toQtFilter(const QString &filter);
    static QString programTitle();

    // The file dialog (or, with folders, the folder chooser) every window
    // shares: large enough to show its columns whole, with sizes, types and
    // dates in the Chinese form (361 KB, WAV 文件, 2026/12/15 20:33) whatever
    // the system's locale.
    static std::unique_ptr<QFileDialog> createFileDialog(QWidget *parent, const QString &title,
                                                         const QString &folder,
                                                         const QString &filter, bool folders);
};
