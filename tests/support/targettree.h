#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A temporary program folder for playback tests: it becomes
// AppPaths::programFolder() while the object lives, and makes real files,
// folders, symbolic links and a bell.ini in code page 936 (GB18030).
class TargetTree final
{
public:
    TargetTree();
    ~TargetTree();
    Q_DISABLE_COPY_MOVE(TargetTree)

    bool isValid() const { return m_dir.isValid(); }
    QString root() const { return m_dir.path(); }
    // root + "/" + relative.
    QString path(const QString &relative) const;

    // Creates the file (and its folders) with content; returns its absolute path.
    QString file(const QString &relative, const QByteArray &content = "x");
    QString folder(const QString &relative);
    // The same, with every folder and file name under the root stored in
    // GB18030 bytes, as a Windows archive unpacks them; returns the path as
    // the operator reads it.
    QString gbkFile(const QString &relative, const QByteArray &content = "x");
    QString link(const QString &relative, const QString &target);
    // Clears the owner's write bit (the folder is then read-only, also for
    // root); restored when the tree is removed.
    QString readOnlyFolder(const QString &relative);

    // Writes bell.ini in GB18030 and returns its path.
    QString writeIni(const QString &text);
    QString iniPath() const { return path(QStringLiteral("bell.ini")); }

    static QByteArray toGb18030(const QString &text);
    static QString fromGb18030(const QByteArray &bytes);
    // The lines of a playlist written in GB18030 with CR LF line ends; fails
    // (returns {"<bad line ends>"}) when a line does not end in CR LF.
    static QStringList playlistLines(const QString &playlistPath);

private:
    QTemporaryDir m_dir;
    QString m_previousProgramFolder;
    QStringList m_readOnlyFolders;
};
