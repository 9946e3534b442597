#pragma once

#include <QString>

#include <optional>

// The attribute word a Windows directory listing gives an entry, worked out
// from what Linux knows about it. Only the bits the bell system tests are made:
// a folder (16) that is not writable by us (+1) or hidden by a leading "." (+2);
// a symbolic link carries the reparse bit (1024), so a linked folder is never
// a plain folder and scans never follow links.
namespace FileAttributes {

constexpr quint32 ReadOnly = 0x1;
constexpr quint32 Hidden = 0x2;
constexpr quint32 Directory = 0x10;
constexpr quint32 Archive = 0x20;
constexpr quint32 ReparsePoint = 0x400;

// The attribute word of the entry at an absolute path, without following a
// final symbolic link; nullopt when nothing is there (or the path is not an
// absolute Linux path).
std::optional<quint32> attributeword(const QString &path);

// The same for the entry name inside the open directory dirFd.
std::optional<quint32> attributeword(int dirFd, const char *name);

// "Not writable by us": the write bit of the owner when the folder is ours,
// and the system's own access check in every case. Root passes every access
// check, so for its own folders the owner bit is what tells read-only apart.
bool writableByUs(int dirFd, const char *name, uid_t owner, mode_t mode);

} // namespace FileAttributes
