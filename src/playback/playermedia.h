#pragma once

#include "playerlink.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// The files a play is made of, and their length.
namespace PlayerMedia {

// The local files or URLs a file set plays: the entries of a playlist, or the
// file itself.
QStringList entriesOf(const QString &path);
// A file URI for a local path (any bytes), or an URL as it is.
QByteArray uriFor(const QString &entry);
// A local file that is not a regular one (a FIFO, a device): it may never open.
bool isSpecialLocalFile(const QString &entry);
// Starts measuring the length of path on a thread of its own; the result
// goes to link as a PlayerReport::Length of file generation `generation`.
void measureInBackground(std::shared_ptr<PlayerLink> link, quint64 generation, const QString &path);

} // namespace PlayerMedia
