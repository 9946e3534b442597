/*
 * Closes the program's secondary windows in a fixed order, walking a list of pointers to QPointer
 * members; a window already destroyed reads as null and is skipped.
 */
#include "openwindows.h"

#include <initializer_list>

namespace {

using Member = QPointer<QWidget> OpenWindows::*;

// Each looked at only when its turn comes: closing one may delete another.
void closeOpen(const OpenWindows &windows, std::initializer_list<Member> order)
{
    for (const Member member : order) {
        if (QWidget *window = windows.*member)
            window->close();
    }
}

} // namespace

// Leaves the countdown window open, which closeAll() closes as well.
void OpenWindows::closeForRestore() const
{
    closeOpen(*this, {&OpenWindows::setup, &OpenWindows::errorLog, &OpenWindows::about,
                      &OpenWindows::recordEditor, &OpenWindows::planManager});
}

void OpenWindows::closeAll() const
{
    closeOpen(*this, {&OpenWindows::errorLog, &OpenWindows::countdown, &OpenWindows::setup,
                      &OpenWindows::about, &OpenWindows::recordEditor, &OpenWindows::planManager});
}
