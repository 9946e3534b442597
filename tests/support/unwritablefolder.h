#pragma once

#include <QFileDevice>
#include <QString>

// Makes a folder refuse new files and renames while this object lives, also
// for root, who ignores permission bits: root sets the immutable attribute,
// anyone else removes the write permission. isActive() is false when neither
// works on this file system; tests then skip.
class UnwritableFolder final
{
public:
    explicit UnwritableFolder(const QString &path);
    ~UnwritableFolder();
    Q_DISABLE_COPY_MOVE(UnwritableFolder)

    bool isActive() const { return m_active; }

private:
    bool setImmutable(bool on);
    bool refusesNewFiles() const;

    QString m_path;
    bool m_active = false;
    bool m_immutable = false;
    QFileDevice::Permissions m_permissions;
};
