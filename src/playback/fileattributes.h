#pragma once

#include <QString>

#include <optional>

// The attribute word a Windows directory listing gives an entry, worked out
// from what Linux knows about it. Only the bits the bell system tests are made:
// a folder (16), hidden by a leading "." (+2). Linux folders carry no
// read-only attribute (permissions are another matter), so +1 is never made;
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

} // namespace FileAttributes
