#pragma once

#include <QString>

// The main window's open-file dialog (CDialog1 of "文件播放"): the filter and
// folder it opens with and the file last chosen. The main window holds the
// one instance; the settings window and the record editor are handed it and
// change it as they did the shared dialog (the editor widens the filter while
// it is open, the bells page sets the folder).
struct FileDialogState
{
    QString filter;
    QString initialFolder;
    QString fileName;
};
