#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file by a complete new one: the bytes go to a new file beside it,
// which is flushed, synced, checked for its size and only then renamed over
// the old one. When any step fails the old file stays exactly as it was and
// the new one is removed. QSaveFile is not enough: it can report success after
// a flush that failed on a full disk.
//
// The new file keeps the old one's permissions; a file we may not write is
// refused, as the Windows profile functions refuse a read-only file. A
// symbolic link is followed: the file it names is replaced.
class WholeFile final
{
public:
    struct Result
    {
        bool ok = false;
        int error = 0;  // errno of the failed step
        QString reason; // the failed step and its system message
        // A full disk or a used-up quota: the one failure the operator can mend.
        bool diskFull() const;
    };

    static Result write(const QString &path, const QByteArray &bytes);
};
