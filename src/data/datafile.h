#pragma once

#include <QString>

// Looks at data.dat before the program uses it, without writing to it: a file
// that is not a database we can use is never changed.
namespace DataFile {

enum class State {
    Missing,       // no file: create one with the three tables
    Empty,         // 0 bytes, or a database with no tables at all: nothing to lose, set it up
    Usable,        // our tables with our columns (made by us or by another tool)
    NotADatabase,  // another format (an Access file, a text, ...)
    Damaged,       // a database file that cannot be read through
    ForeignTables, // a database, but without our tables and columns
    NewerVersion,  // made by a later version of this program
    Unreadable,    // no permission, a folder, ...
    Busy,          // held by another program (locked) just now: try again later
};

struct Report
{
    State state = State::Missing;
    int userVersion = 0;
    QString detail; // the engine's or system's words, for the operator's message
};

// May let the database engine finish an interrupted write of a database file
// (roll back its hot journal); apart from that, reads only.
Report inspect(const QString &path);

} // namespace DataFile
