#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// File names on Linux are bytes. Most are UTF-8, but music unpacked from a
// Windows archive keeps its names in GBK, which Qt's own conversion turns into
// replacement characters that name no file. Names are read here as UTF-8 when
// they are UTF-8 and as GB18030 (a superset of GBK) otherwise, so they show as
// the operator wrote them; a path is turned back into the bytes of the entries
// that really exist on disk, whichever of the two each part is stored in.
namespace LocalFileName {

// The text of a name as a directory lists it, or nullopt when the bytes are
// neither UTF-8 nor GB18030 (no text would name the file again).
std::optional<QString> decode(const QByteArray &name);

// The bytes that open path: its UTF-8 form when something exists there, else
// the form in which each part is found on disk, UTF-8 or GB18030. A path that
// exists in neither form (or is not absolute) is returned as UTF-8.
QByteArray encode(const QString &path);

// True when a file or folder exists at path in either form (a link counts
// when what it points to exists).
bool exists(const QString &path);

} // namespace LocalFileName
