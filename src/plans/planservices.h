#pragma once

#include "common/bellcontext.h"
#include "common/filedialogstate.h"

#include <QString>

class BellScheduler;
class BellTable;

// What the plan windows work with besides the shared services: the bells, the
// bell day (rebuilding today's schedule, playing now) and the main window's
// shared file dialog, whose filter the record editor widens while it is open.
struct PlanServices
{
    BellContext context;
    BellTable *bells = nullptr;
    BellScheduler *scheduler = nullptr;
    // The main window's file dialog (CDialog1): the editor's picker opens
    // with its filter and, at first, its folder; may be null.
    FileDialogState *fileDialog = nullptr;
    // The folder the editor's file or folder picker was last used in, kept
    // between openings; may be null.
    QString *lastFolder = nullptr;
};
