#pragma once

#include <QString>
#include <QTemporaryDir>

// A file system of its own, small enough to fill: a tmpfs mounted on a
// temporary folder (root only, as the tests run in CI). fill() takes every
// free block, leave() gives some of them back, so a write can be made to
// run out of space at any moment. isMounted() is false where no tmpfs can
// be mounted; tests then skip.
class SmallDisk final
{
public:
    static constexpr qint64 BlockBytes = 4096;

    explicit SmallDisk(qint64 bytes = 32 * 1024 * 1024);
    ~SmallDisk();
    Q_DISABLE_COPY_MOVE(SmallDisk)

    bool isMounted() const { return m_mounted; }
    static QString skipMessage();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &relative) const { return m_dir.filePath(relative); }

    // Takes all free space (a hidden filler file).
    bool fill();
    // Leaves this many bytes free, rounded down to whole blocks.
    bool leave(qint64 bytes);
    // Gives all space back.
    void empty();
    qint64 freeBytes() const;

private:
    QTemporaryDir m_dir;
    QString m_filler;
    bool m_mounted = false;
};
