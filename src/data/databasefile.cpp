/*
 * Brings data.dat into a usable state and holds the one connection to it. open() first lets an
 * Access file be imported, then inspects what lies at the path and creates, fills, upgrades or
 * refuses it accordingly. The helpers return false after leaving the reason in m_failureMessage,
 * and open() turns that into a status and shows the message, except for a busy file. Only
 * openFile() sets Busy, and open() relies on that to tell a lock from a file it cannot use.
 */
#include "databasefile.h"

#include "common/prompter.h"
#include "common/savefailures.h"
#include "datafile.h"
#include "dataschema.h"
#include "sqlconnection.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

namespace {

// Both texts go to a single arg() call, which fills the places in one pass, so a path that itself
// contains %2 is not filled in a second time.
QString openFailure(const QString &path, const QString &reason)
{
    return QCoreApplication::translate(
               "DatabaseFile",
               "无法打开数据文件“%1”：%2。\n该文件没有被改动，程序将在没有计划的情况下继续运行。")
        .arg(path, reason);
}

QString createFailure(const QString &path, const QString &error)
{
    return QCoreApplication::translate(
               "DatabaseFile", "无法创建数据文件“%1”：%2。\n程序将在没有计划的情况下继续运行。")
        .arg(path, error);
}

// Kept for failureMessage() only: open() returns without showing it, as it may be called again
// every few seconds.
QString busyMessage(const QString &path)
{
    return QCoreApplication::translate(
               "DatabaseFile", "数据文件“%1”正被其他程序使用，暂时无法读取。\n"
                               "程序每隔几秒会自动重试，读取成功后即按计划打铃；该文件不会被改动。")
        .arg(path);
}

QString withDetail(const QString &reason, const QString &detail)
{
    return detail.isEmpty()
               ? reason
               : QCoreApplication::translate("DatabaseFile", "%1（%2）").arg(reason, detail);
}

// The switch has no default, so a compiler can warn when a new state is left out. The states that
// break are the ones openFile() handles without a refusal.
QString reasonFor(const DataFile::Report &report)
{
    switch (report.state) {
    case DataFile::State::NotADatabase:
        return QCoreApplication::translate(
            "DatabaseFile", "它不是本程序能使用的数据库（可能是 Access 等其他格式的文件）");
    case DataFile::State::Damaged:
        return withDetail(QCoreApplication::translate("DatabaseFile", "文件已损坏"), report.detail);
    case DataFile::State::ForeignTables:
        return QCoreApplication::translate("DatabaseFile",
                                           "其中没有本程序所需的计划、记录和节假日数据表");
    case DataFile::State::NewerVersion:
        return QCoreApplication::translate("DatabaseFile", "它由更新版本的本程序创建");
    case DataFile::State::Unreadable:
        return withDetail(QCoreApplication::translate("DatabaseFile", "无法读取该文件"),
                          report.detail);
    case DataFile::State::Busy:
        return QCoreApplication::translate("DatabaseFile", "它正被其他程序使用");
    case DataFile::State::Missing:
    case DataFile::State::Empty:
    case DataFile::State::Usable:
        break;
    }
    return report.detail;
}

} // namespace

DatabaseFile::DatabaseFile(const QString &path, Prompter *prompter)
    : m_path(path), m_prompter(prompter)
{}

DatabaseFile::~DatabaseFile() = default;

void DatabaseFile::importAccessFilesWith(const LegacyImport::Reader &reader)
{
    m_accessReader = reader;
}

bool DatabaseFile::open()
{
    // The old connection is closed and everything the last attempt left is cleared, so that open()
    // can be called repeatedly and the status tested below comes from this attempt.
    m_connection.reset();
    m_failureMessage.clear();
    m_importReport.clear();
    m_upgradeReport.clear();
    m_status = Status::Closed;
    // The import has to come first: openFile() would refuse an Access file as not being a
    // database. If the import fails, openFile() is not reached.
    if (importAccessFile() && openFile()) {
        m_status = Status::Ready;
        return true;
    }
    // connectReadWrite() leaves its object in place even when the connection did not open, so it
    // is dropped here for connection() to return an invalid QSqlDatabase.
    m_connection.reset();
    if (m_status == Status::Busy)
        return false; // not damaged: the caller tries again later, quietly
    m_status = Status::Unusable;
    if (m_prompter)
        m_prompter->message(m_failureMessage);
    return false;
}

QSqlDatabase DatabaseFile::connection() const
{
    return m_connection ? m_connection->database() : QSqlDatabase();
}

// An Access file of the Windows version becomes ours before anything reads it.
bool DatabaseFile::importAccessFile()
{
    // True means that opening may go on, so it is also the answer when there is no reader or the
    // file is not an Access file.
    if (!m_accessReader || !LegacyImport::isAccessFile(m_path))
        return true;
    const LegacyImport::Result result = LegacyImport(*m_accessReader).importInPlace(m_path);
    m_importReport = result.logLine();
    if (!result.imported) {
        m_failureMessage = result.message();
        return false;
    }
    if (m_prompter)
        m_prompter->message(result.message());
    return true;
}

bool DatabaseFile::fileIsBusy() const
{
    // A separate read-only connection is used, with 0 as its wait, so the probe neither disturbs
    // m_connection nor holds up the user interface.
    SqlConnection probe(m_path, SqlConnection::Mode::ReadOnly, 0);
    if (!probe.isOpen())
        return false;
    QSqlQuery query(probe.database());
    // Opening an SQLite file does not yet read it, so a lock shows only when a query runs;
    // sqlite_master is present in any database. Errors other than a lock give false as well.
    if (query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return false;
    return SqlConnection::isBusy(query.lastError());
}

bool DatabaseFile::openFile()
{
    // The file is inspected before any read-write connection is made, so a file that is refused is
    // never opened for writing here.
    const DataFile::Report report = DataFile::inspect(m_path);
    switch (report.state) {
    case DataFile::State::Missing:
        return createFile();
    case DataFile::State::Empty:
        // Nothing in the file to lose: give it our tables in place.
        if (!connectReadWrite())
            return false;
        if (QString error; !DataSchema::create(m_connection->database(), &error)) {
            m_failureMessage = createFailure(m_path, error);
            return false;
        }
        return true;
    case DataFile::State::Usable:
        return useFile(report.userVersion);
    case DataFile::State::Busy:
        // This status is what makes open() return quietly instead of ending as Unusable.
        m_status = Status::Busy;
        m_failureMessage = busyMessage(m_path);
        return false;
    default:
        m_failureMessage = openFailure(m_path, reasonFor(report));
        return false;
    }
}

// A new file is built under a temporary name and then renamed, so that a
// failure leaves no half-made data.dat and an existing file is never replaced.
bool DatabaseFile::createFile()
{
    // The temporary file lies beside data.dat because its name extends the same path, so the
    // rename stays within one directory.
    QTemporaryFile temporary(m_path + QStringLiteral(".XXXXXX"));
    // The file has to outlive this object to be renamed, so the failure path below removes it by
    // hand.
    temporary.setAutoRemove(false);
    if (!temporary.open()) {
        m_failureMessage = createFailure(m_path, temporary.errorString());
        return false;
    }
    const QString temporaryPath = temporary.fileName();
    temporary.close();
    // QTemporaryFile creates its file for the owner alone on Unix, and the rename would carry that
    // over to data.dat; group and others are given read access here.
    QFile::setPermissions(temporaryPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                             QFile::ReadOther);

    // Filled by whichever step fails first; an empty text afterwards means that all went well. The
    // block below closes the connection before the file is renamed.
    QString error;
    {
        SqlConnection connection(temporaryPath, SqlConnection::Mode::ReadWrite);
        if (!connection.isOpen())
            error = connection.errorText();
        else
            DataSchema::create(connection.database(), &error);
    }
    // QFile::rename() does not overwrite: if a data.dat has appeared in the meantime, it fails and
    // that file stays.
    if (error.isEmpty() && !QFile::rename(temporaryPath, m_path))
        error = QCoreApplication::translate("DatabaseFile", "无法把新文件改名为 data.dat");
    if (!error.isEmpty()) {
        QFile::remove(temporaryPath);
        m_failureMessage = createFailure(m_path, error);
        return false;
    }
    return connectReadWrite();
}

// Returns true even when the upgrade fails, so true does not promise that the newer tables exist.
// Only a failed connection gives false.
bool DatabaseFile::useFile(int userVersion)
{
    if (!connectReadWrite())
        return false;
    // Version 0 with our tables: made by another tool, used as it is.
    if (userVersion == 0)
        return true;
    // An upgrade only adds tables: one that cannot be written (a full disk)
    // leaves the file as it was, which is read as it is (without a calendar)
    // and upgraded at the next start.
    if (QString error; !DataSchema::upgrade(m_connection->database(), userVersion, &error)) {
        m_upgradeReport =
            QStringLiteral("数据文件没有升级（%1），按原样使用，下次启动时再试。").arg(error);
        // The last argument is true when the error text contains the word full, as in SQLite's
        // message for a full disk; the test is case-sensitive.
        SaveFailures::report(m_path, error, error.contains(QLatin1String("full")));
    }
    return true;
}

bool DatabaseFile::connectReadWrite()
{
    // The object is stored before it is tested, because its errorText() is needed for the message.
    m_connection = std::make_unique<SqlConnection>(m_path, SqlConnection::Mode::ReadWrite);
    if (m_connection->isOpen())
        return true;
    m_failureMessage = openFailure(m_path, m_connection->errorText());
    return false;
}
