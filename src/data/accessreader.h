#pragma once

#include <QStringList>

// Reads the tables of an Access (Jet 3 / Jet 4) file with libmdb and writes
// them as one JSON document. libmdb is known to crash on some damaged files,
// so this runs only in a child process of its own (the program's hidden
// reading mode); the parent reads the document and trusts nothing in it.
//
// The document: {"format": "JET4", "tables": {"<name>": {"columns": [...],
// "rows": [[text or null, ...], ...]}}} with only the tables asked for that
// exist, or {"error": "open" | "catalog" | "table" | "incomplete", "table": name}.
// "incomplete": the file is not whole pages, or a table has fewer rows than the
// count it records (its later pages are missing or cannot be read).
namespace AccessReader {

// The command-line switch of the reading mode: `--read-access-file FILE`.
inline constexpr const char *Switch = "--read-access-file";

// Writes the document for the tables (matched without regard to case) to the
// file descriptor out. 0 when every table asked for that exists was read, 1
// when the file could not be read (the document then holds the error).
// Jet 3 text is decoded as the environment's MDB_JET3_CHARSET says.
int dump(const char *path, const QStringList &tables, int out);

} // namespace AccessReader
