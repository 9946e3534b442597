#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reads the playlists the player opens: .m3u (one entry a line, '#' lines are
// comments) and .wax (ASX XML, <ref href="..."/> entries). Text is UTF-8 when
// it decodes as UTF-8, else GB18030. Entries may use '\' between folders and
// may be relative to the playlist's folder.
namespace PlaylistReader {

// True for a name ending in .m3u or .wax (any case).
bool isPlaylist(const QString &path);

// The entries of the playlist at path, in order, as absolute local paths (or
// URLs kept as written). Empty when the file cannot be read. A list held for
// path is answered instead of the file.
QStringList entries(const QString &path);

// Makes entries(path) answer these entries, whatever the file holds, until the
// next hold for path: a playlist we build ourselves plays from memory, so a
// full disk or a name holding a line break cannot spoil it. Any thread.
void hold(const QString &path, const QStringList &entries);

// The same for playlist text already read; folder resolves relative entries.
QStringList m3uEntries(const QString &text, const QString &folder);
QStringList waxEntries(const QString &text, const QString &folder);

// UTF-8 when bytes are valid UTF-8 (a byte-order mark is dropped), else GB18030.
QString decodeText(const QByteArray &bytes);

} // namespace PlaylistReader
