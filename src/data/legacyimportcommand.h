#pragma once

#include <optional>

// The command-line forms that run before (and instead of) any window:
// - `--import-legacy FILE [--home DIR]` imports an Access data file of the
//   Windows version into the program folder (the folder as the program finds
//   it: --home, $ZORVANE_HOME, ...), prints what came over or why not, and
//   exits non-zero on failure;
// - `--read-access-file FILE`, the hidden reading mode the import starts as
//   its child process.
namespace LegacyImportCommand {

// The exit status when the arguments ask for one of these forms; nothing
// when the program is to start as usual.
std::optional<int> run(int argc, char *argv[]);

} // namespace LegacyImportCommand
