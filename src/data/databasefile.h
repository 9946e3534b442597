#pragma once

#include "legacyimport.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>

class Prompter;
class SqlConnection;

// The life of data.dat as a file: finding out what it is, creating it,
// upgrading an older schema, importing an Access file of the Windows version,
// and holding the one connection the queries run on. What is asked of the
// tables is Database's.
class DatabaseFile final
{
public:
    enum class Status {
        Closed,   // open() not called yet
        Ready,    // reads and writes work
        Busy,     // another program holds the file just now; open() again later
        Unusable, // the file cannot be used; it is left untouched
    };

    // prompter shows the operator why the file cannot be used; may be null.
    DatabaseFile(const QString &path, Prompter *prompter);
    ~DatabaseFile();
    Q_DISABLE_COPY_MOVE(DatabaseFile)

    // See Database::open().
    bool open();
    Status status() const { return m_status; }
    bool isReady() const { return m_status == Status::Ready; }
    QString path() const { return m_path; }
    QString failureMessage() const { return m_failureMessage; }
    // Asks the file, without waiting, whether another program holds it now.
    bool fileIsBusy() const;
    // The open connection; only while isReady().
    QSqlDatabase connection() const;

    void importAccessFilesWith(const LegacyImport::Reader &reader);
    QString importReport() const { return m_importReport; }

private:
    bool importAccessFile();
    bool openFile();
    bool createFile();
    bool useFile(int userVersion);
    bool connectReadWrite();

    QString m_path;
    Prompter *m_prompter;
    std::unique_ptr<SqlConnection> m_connection;
    Status m_status = Status::Closed;
    QString m_failureMessage;
    std::optional<LegacyImport::Reader> m_accessReader;
    QString m_importReport;
};
