#pragma once

#include "prompter.h"

#include <QList>
#include <QQueue>
#include <QStringList>

// A prompter for tests: answers come from queues filled by the test, and
// every prompt shown is recorded.
class ScriptedPrompter final : public Prompter
{
public:
    struct Shown
    {
        QString kind; // "message", "openFile" or "browseFolder"
        QString text;
        QString title;
        Buttons buttons = Buttons::Ok;
        QString filter;
        QString initialFolder;
    };

    Answer message(const QString &text, const QString &title, Buttons buttons) override;
    QString openFile(const QString &title, const QString &filter,
                     const QString &initialFolder) override;
    QString browseFolder(const QString &title, const QString &initialFolder = QString()) override;

    // When the queues run dry: Ok for plain messages, No for questions, "" for dialogs.
    QQueue<Answer> answers;
    QQueue<QString> files;
    QQueue<QString> folders;
    QList<Shown> shown;
};
