/*
 * Answers prompts from queues filled beforehand and records each call in shown, in call order,
 * without opening a window. Messages, files and folders have separate queues, and an empty one
 * gives a default reply.
 */
#include "scriptedprompter.h"

Prompter::Answer ScriptedPrompter::message(const QString &text, const QString &title,
                                           Buttons buttons)
{
    shown.append({QStringLiteral("message"), text, title, buttons, {}, {}});
    if (!answers.isEmpty())
        return answers.dequeue();
    // Without a scripted answer a question is never confirmed: YesNo gives No and OkCancel gives
    // Cancel.
    return buttons == Buttons::Ok      ? Answer::Ok
           : buttons == Buttons::YesNo ? Answer::No
                                       : Answer::Cancel;
}

QString ScriptedPrompter::openFile(const QString &title, const QString &filter,
                                   const QString &initialFolder)
{
    shown.append({QStringLiteral("openFile"), {}, title, Buttons::Ok, filter, initialFolder});
    return files.isEmpty() ? QString() : files.dequeue();
}

QString ScriptedPrompter::browseFolder(const QString &title, const QString &initialFolder)
{
    shown.append({QStringLiteral("browseFolder"), {}, title, Buttons::Ok, {}, initialFolder});
    return folders.isEmpty() ? QString() : folders.dequeue();
}
