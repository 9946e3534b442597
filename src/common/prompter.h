#pragma once

#include <QString>

// Every message box, question, file dialog and folder browser of the program
// goes through this interface, so tests can script the answers and read the
// exact texts shown.
class Prompter
{
public:
    enum class Buttons { Ok, YesNo, OkCancel };
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~Prompter() = default;

    // An empty title shows the program's title.
    virtual Answer message(const QString &text, const QString &title = QString(),
                           Buttons buttons = Buttons::Ok) = 0;
    // filter is written the way the bell program keeps it:
    // "description|patterns|description|patterns"; "" when cancelled.
    virtual QString openFile(const QString &title, const QString &filter,
                             const QString &initialFolder) = 0;
    // Opens in initialFolder when it is given; "" when cancelled.
    virtual QString browseFolder(const QString &title,
                                 const QString &initialFolder = QString()) = 0;
};
