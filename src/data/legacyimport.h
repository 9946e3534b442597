#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Moves the data of the Windows version over: its data.dat is an Access file
// (Jet 3 or Jet 4) with the tables main, list and holiday. The import reads
// it in a child process (libmdb may crash on a damaged file; the crash then
// ends the child only), writes our own data.dat under a temporary name, keeps
// the original byte for byte as data.dat.mdb beside it and only then renames
// the new file into place. When anything fails, data.dat is left exactly as
// it was and no other file stays behind.
class LegacyImport final
{
public:
    // The child that reads an Access file: program and arguments, followed by
    // the file's path. It writes AccessReader's JSON document to its standard
    // output.
    struct Reader
    {
        QString program;
        QStringList arguments;
        int timeoutMs = 60000;
        // The child may use this much memory (its data segment); reading a
        // file that needs more is refused. 0: no limit of ours.
        qint64 memoryBytes = 512LL * 1024 * 1024;
        // Called about ten times a second while the child reads: the caller
        // shows progress once it takes more than a moment.
        std::function<void(int elapsedMs)> waiting;
    };

    struct Result
    {
        bool imported = false;
        QString source;   // the Access file read
        QString dataPath; // our data.dat
        QString keptPath; // where the original is kept
        QString reason;   // why it was not imported
        int plans = 0;
        int records = 0;
        int holidays = 0;

        // "N 个计划、M 条记录、K 个节假日"
        QString counts() const;
        // What the operator is shown, imported or not.
        QString message() const;
        // The same for the log, on one line.
        QString logLine() const;
    };

    // This executable in its reading mode.
    static Reader ownReader();

    explicit LegacyImport(Reader reader);

    // True when the file starts like an Access database (Jet or ACE).
    static bool isAccessFile(const QString &path);

    // dataPath is an Access file: it becomes our data.dat, the original kept
    // beside it.
    Result importInPlace(const QString &dataPath);
    // Imports source into dataPath, which must hold no data yet (missing or
    // 0 bytes); source stays where it is and a copy is kept beside dataPath.
    // When source is dataPath itself, this is importInPlace.
    Result importFile(const QString &source, const QString &dataPath);

private:
    struct Tables;

    bool read(const QString &source, Tables &tables, QString &reason) const;
    static bool write(const QString &path, const Tables &tables, QString &reason);

    Reader m_reader;
};
