/*
 * Converts an Access file into a new SQLite data file and keeps the original beside it.
 * importFile() leads: it hashes the source, has read() collect the rows from a child process as
 * JSON, lets write() build a complete database under a temporary name, copies the source and
 * verifies the copy. Renaming the temporary file to dataPath comes last and is the one step that
 * changes dataPath, so a failure before it leaves that file as it was. Each failure becomes a
 * reason in Result, which words it for the operator and for the log.
 */
#include "legacyimport.h"

#include "accessreader.h"
#include "dataschema.h"
#include "sqlconnection.h"
#include "sqltransaction.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QVariant>

#include <filesystem>
#include <optional>

#include <sys/resource.h>

namespace {

// The reader's document for three small tables is a few kilobytes; anything
// near this is a damaged file read in circles.
constexpr qsizetype MaxDocumentBytes = 96 * 1024 * 1024;
// When this many names are taken by other files, keptPathFor() gives up and the import fails.
constexpr int MaxKeptCopies = 99;

const QByteArray &jetSignature()
{
    // The bytes contain NULs, so the length has to be given: 4 bytes and the 15 characters of the
    // name.
    static const QByteArray signature("\x00\x01\x00\x00Standard Jet DB", 19);
    return signature;
}

const QByteArray &aceSignature()
{
    // Has to be as long as jetSignature(), because isAccessFile() reads that many bytes and
    // compares them with both.
    static const QByteArray signature("\x00\x01\x00\x00Standard ACE DB", 19);
    return signature;
}

QVariant nullText()
{
    // A null that still carries the type QString; bound to a statement it is stored as NULL, not
    // as an empty text.
    return QVariant(QMetaType::fromType<QString>());
}

std::optional<QByteArray> sha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData() reads the device in pieces up to its end and returns false if it cannot get there,
    // so a partly read file has no hash.
    if (!hash.addData(&file))
        return std::nullopt;
    return hash.result();
}

bool isEmptyOrMissing(const QString &path)
{
    const QFileInfo info(path);
    return !info.exists() || (info.isFile() && info.size() == 0);
}

bool samePath(const QString &a, const QString &b)
{
    const QFileInfo left(a);
    const QFileInfo right(b);
    // Canonical paths see through links, but are empty for a file that does not exist; as soon as
    // one side is missing, the absolute paths are compared instead.
    if (left.exists() && right.exists())
        return left.canonicalFilePath() == right.canonicalFilePath();
    return left.absoluteFilePath() == right.absoluteFilePath();
}

QString readerFailure(const QJsonObject &document)
{
    const QString kind = document.value(QStringLiteral("error")).toString();
    const QString table = document.value(QStringLiteral("table")).toString();
    if (kind == QLatin1String("open"))
        return QStringLiteral("它无法作为 Access 数据库打开，文件可能不完整或已损坏");
    if (kind == QLatin1String("catalog"))
        return QStringLiteral("无法读取其中的数据表目录，文件可能已损坏");
    if (kind == QLatin1String("table"))
        return QStringLiteral("无法读取数据表 %1，文件可能不完整或已损坏").arg(table);
    if (kind == QLatin1String("incomplete"))
        return table.isEmpty()
                   ? QStringLiteral("文件不完整或已损坏")
                   : QStringLiteral("数据表 %1 缺少记录：文件不完整或已损坏").arg(table);
    // Reached for an unknown kind and also when the document names no error at all, such as a
    // failing exit code alone.
    return QStringLiteral("读取程序没有给出完整的数据，文件可能已损坏");
}

} // namespace

// The rows of the three tables in stored order, each in our column order.
struct LegacyImport::Tables
{
    QList<QVariantList> main;
    QList<QVariantList> list;
    QList<QVariantList> holiday;
};

namespace {

// One table of the reader's document in our column order; false with reason
// when the table, a column or a value is not what the document promises.
bool takeTable(const QJsonObject &tables, const DataSchema::Table &wanted,
               QList<QVariantList> &rows, QString &reason)
{
    QJsonObject content;
    bool found = false;
    // Walked through instead of looked up, because keys of a QJsonObject are case-sensitive: a
    // table stored as Main or LIST is found too.
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        if (it.key().compare(wanted.name, Qt::CaseInsensitive) == 0 && it->isObject()) {
            content = it->toObject();
            found = true;
            break;
        }
    }
    if (!found) {
        reason = QStringLiteral("其中没有数据表 %1").arg(wanted.name);
        return false;
    }

    const QJsonArray columns = content.value(QStringLiteral("columns")).toArray();
    // Maps our column order to the document's. For holiday, document columns honame, enddate,
    // startdate give the positions 0, 2, 1. Further columns in the document are ignored.
    QList<qsizetype> positions;
    for (const QString &column : wanted.columns) {
        qsizetype position = -1;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (columns.at(i).toString().compare(column, Qt::CaseInsensitive) == 0) {
                position = i;
                break;
            }
        }
        if (position < 0) {
            reason = QStringLiteral("数据表 %1 中没有列 %2").arg(wanted.name, column);
            return false;
        }
        positions << position;
    }

    const QJsonArray values = content.value(QStringLiteral("rows")).toArray();
    for (qsizetype r = 0; r < values.size(); ++r) {
        const QJsonArray row = values.at(r).toArray();
        // Keeps the positions below within the row. An entry that is no array turns into an empty
        // one and fails here as well.
        if (row.size() != columns.size()) {
            reason = QStringLiteral("读取程序没有给出完整的数据，文件可能已损坏");
            return false;
        }
        QVariantList ours;
        for (qsizetype c = 0; c < positions.size(); ++c) {
            const QJsonValue value = row.at(positions.at(c));
            // Values are expected as text or null; a JSON number counts as a broken document.
            if (!value.isNull() && !value.isString()) {
                reason = QStringLiteral("读取程序没有给出完整的数据，文件可能已损坏");
                return false;
            }
            const QString &column = wanted.columns.at(c);
            if (column == QLatin1String("volu")) {
                if (value.isNull()) {
                    ours << QVariant(QMetaType::fromType<qint32>());
                    continue;
                }
                bool ok = false;
                // " 80 " is taken as 80, while "80.5" or an empty text stops the whole import with
                // the row's number, counted from 1.
                const qint32 number = value.toString().trimmed().toInt(&ok);
                if (!ok) {
                    reason = QStringLiteral("数据表 list 第 %1 行的 volu 不是整数：“%2”")
                                 .arg(r + 1)
                                 .arg(value.toString());
                    return false;
                }
                ours << number;
            } else if (column == QLatin1String("endtime") &&
                       (value.isNull() || value.toString().trimmed().isEmpty())) {
                ours << nullText(); // an empty stop time is no stop time
            } else {
                // Null and empty text stay different things here; for endtime the branch above
                // makes them one.
                ours << (value.isNull() ? nullText() : QVariant(value.toString()));
            }
        }
        rows << ours;
    }
    return true;
}

// Runs inside the caller's transaction, so after a failure the rows already inserted are dropped
// when the caller leaves without committing. Rows go in one after another in list order, which
// gives them rising rowids in a new table.
bool insertRows(const QSqlDatabase &db, const DataSchema::Table &table,
                const QList<QVariantList> &rows, QString &reason)
{
    QStringList names;
    QStringList marks;
    for (const QString &column : table.columns) {
        names << QStringLiteral("\"%1\"").arg(column);
        marks << QStringLiteral("?");
    }
    // Prepared once and executed for each row. For main the text is INSERT INTO main ("计划名")
    // VALUES (?); values are bound, so quotes within a name do no harm.
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table.name, names.join(QStringLiteral(", ")),
                                 marks.join(QStringLiteral(", "))))) {
        reason = insert.lastError().text();
        return false;
    }
    for (const QVariantList &row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i)
            insert.bindValue(int(i), row.at(i));
        if (!insert.exec()) {
            reason = insert.lastError().text();
            return false;
        }
    }
    return true;
}

// Where the original is kept: data.dat.mdb, or the first free data.dat.N.mdb
// when another file holds that name. A copy with the same bytes, left by an
// import cut short, is used as it is.
QString keptPathFor(const QString &dataPath, const QByteArray &sourceHash, bool &exists)
{
    for (int n = 1; n <= MaxKeptCopies; ++n) {
        const QString candidate = n == 1 ? dataPath + QStringLiteral(".mdb")
                                         : dataPath + QStringLiteral(".%1.mdb").arg(n);
        // A link whose target is gone does not exist for exists(), yet its name is taken, so it is
        // passed over like a file with other contents.
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) {
            exists = false;
            return candidate;
        }
        // A candidate that cannot be read has no hash, which never equals sourceHash, so the next
        // number is tried.
        if (sha256(candidate) == sourceHash) {
            exists = true;
            return candidate;
        }
    }
    // An empty path means that no name was left.
    return QString();
}

// A byte-for-byte copy, on disk (flushed) before it counts as made.
bool copyFile(const QString &source, const QString &target, QString &reason)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        reason = in.errorString();
        return false;
    }
    // QSaveFile writes under a temporary name and gives the file its real one in commit(), so
    // target never appears half written.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        reason = out.errorString();
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        // An empty chunk alone can also mean the end of the file; together with an error it is a
        // failed read, and what was written so far is thrown away.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            reason = in.errorString();
            out.cancelWriting();
            return false;
        }
        if (out.write(chunk) != chunk.size()) {
            reason = out.errorString();
            out.cancelWriting();
            return false;
        }
    }
    if (!out.commit()) {
        reason = out.errorString();
        return false;
    }
    return true;
}

} // namespace

QString LegacyImport::Result::counts() const
{
    return QStringLiteral("%1 个计划、%2 条记录、%3 个节假日")
        .arg(plans)
        .arg(records)
        .arg(holidays);
}

QString LegacyImport::Result::message() const
{
    if (imported)
        return QStringLiteral("已从旧版数据文件“%1”导入 %2。\n原文件原样保存为“%3”。")
            .arg(QDir::toNativeSeparators(source), counts(), QDir::toNativeSeparators(keptPath));
    return QStringLiteral("无法导入旧版数据文件“%1”：%2。\n该文件没有被改动，程序将在没有计划的"
                          "情况下继续运行。")
        .arg(QDir::toNativeSeparators(source), reason);
}

// Kept to one line and with the paths as stored, whereas message() breaks lines and shows native
// separators.
QString LegacyImport::Result::logLine() const
{
    if (imported)
        return QStringLiteral("已从旧版数据文件 %1 导入 %2，原文件保存为 %3")
            .arg(source, counts(), keptPath);
    return QStringLiteral("无法导入旧版数据文件 %1：%2").arg(source, reason);
}

// Starts this same executable again with a switch that read() follows with the file's path. The
// file is thus parsed in a process of its own, and a crash or endless loop there does not bring
// down this one.
LegacyImport::Reader LegacyImport::ownReader()
{
    Reader reader;
    reader.program = QCoreApplication::applicationFilePath();
    reader.arguments = {QString::fromLatin1(AccessReader::Switch)};
    return reader;
}

LegacyImport::LegacyImport(Reader reader) : m_reader(std::move(reader)) {}

bool LegacyImport::isAccessFile(const QString &path)
{
    QFile file(path);
    // Regular files alone are opened. A file shorter than the signature gives fewer bytes, matches
    // neither and is no Access file.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(jetSignature().size());
    return head == jetSignature() || head == aceSignature();
}

LegacyImport::Result LegacyImport::importInPlace(const QString &dataPath)
{
    return importFile(dataPath, dataPath);
}

LegacyImport::Result LegacyImport::importFile(const QString &source, const QString &dataPath)
{
    Result result;
    result.source = source;
    result.dataPath = dataPath;
    // Returns a copy of result as it stands; imported is set only after the rename, so what goes
    // through here is reported as a failure.
    const auto fail = [&result](const QString &reason) {
        result.reason = reason;
        return result;
    };

    if (!isAccessFile(source))
        return fail(QStringLiteral("它不是 Access 数据文件"));
    // In place, dataPath is the Access file itself and naturally not empty. Anywhere else the
    // target must be missing or have 0 bytes, or existing data would be overwritten.
    const bool inPlace = samePath(source, dataPath);
    if (!inPlace && !isEmptyOrMissing(dataPath))
        return fail(QStringLiteral("“%1”中已有数据，没有覆盖").arg(dataPath));

    // Taken before the rows are read: if the source changes before it is copied, the copy has
    // another hash and the import fails, rather than keeping an original that differs from the one
    // hashed here.
    const std::optional<QByteArray> sourceHash = sha256(source);
    if (!sourceHash)
        return fail(QStringLiteral("无法读取该文件"));

    Tables tables;
    QString reason;
    if (!read(source, tables, reason))
        return fail(reason);

    // The new file, complete, under a name of its own.
    QTemporaryFile temporary(dataPath + QStringLiteral(".import-XXXXXX"));
    // The file has to outlive this object because it is renamed into place, so the failure paths
    // after open() remove it themselves. It lies beside dataPath, in the same directory, so the
    // rename does not have to cross file systems.
    temporary.setAutoRemove(false);
    if (!temporary.open())
        return fail(QStringLiteral("无法写入新的数据文件：%1").arg(temporary.errorString()));
    const QString temporaryPath = temporary.fileName();
    // Left behind with 0 bytes, which SQLite accepts as a new database when write() opens it by
    // its path.
    temporary.close();
    if (!write(temporaryPath, tables, reason)) {
        QFile::remove(temporaryPath);
        return fail(QStringLiteral("无法写入新的数据文件：%1").arg(reason));
    }

    // The original, kept before anything replaces it.
    bool keptBefore = false;
    const QString keptPath = keptPathFor(dataPath, *sourceHash, keptBefore);
    // A copy is made only if none with the same bytes was found. Either way the kept file is read
    // back and hashed, and nothing is replaced until it matches the source.
    if (keptPath.isEmpty() || (!keptBefore && !copyFile(source, keptPath, reason)) ||
        sha256(keptPath) != sourceHash) {
        QFile::remove(temporaryPath);
        // A copy found from an earlier import is left alone; what goes is a file of this run whose
        // contents are not the source's.
        if (!keptBefore && !keptPath.isEmpty() && sha256(keptPath) != sourceHash)
            QFile::remove(keptPath);
        return fail(QStringLiteral("无法保存原文件的副本：%1").arg(reason));
    }

    std::error_code error;
    // On POSIX this replaces an existing dataPath in one step, so a reader sees either the old
    // file or the complete new one. QFile::rename() would refuse an existing target. With error
    // passed, a failure is reported there instead of thrown.
    std::filesystem::rename(QFile::encodeName(temporaryPath).toStdString(),
                            QFile::encodeName(dataPath).toStdString(), error);
    if (error) {
        QFile::remove(temporaryPath);
        // dataPath has not been replaced, so a copy made in this run is no longer needed; one that
        // was there before stays.
        if (!keptBefore)
            QFile::remove(keptPath);
        return fail(QStringLiteral("无法把新的数据文件改名为 %1：%2")
                        .arg(dataPath, QString::fromLocal8Bit(error.message())));
    }

    result.imported = true;
    result.keptPath = keptPath;
    result.plans = int(tables.main.size());
    result.records = int(tables.list.size());
    result.holidays = int(tables.holiday.size());
    return result;
}

bool LegacyImport::read(const QString &source, Tables &tables, QString &reason) const
{
    QProcess child;
    // These are variables of mdbtools: text of Jet 3 files is taken as CP936 and handed over as
    // UTF-8. MDBOPTS is dropped so that a setting in the operator's environment does not change
    // how the file is read.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MDB_JET3_CHARSET"), QStringLiteral("CP936"));
    environment.insert(QStringLiteral("MDBICONV"), QStringLiteral("UTF-8"));
    environment.remove(QStringLiteral("MDBOPTS"));
    child.setProcessEnvironment(environment);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.setStandardInputFile(QProcess::nullDevice());
    // Bounds of the child's own, so that a file read in circles cannot take
    // the machine's memory or processor time with it.
    const rlim_t memory = rlim_t(m_reader.memoryBytes);
    // A timeout of 60000 ms gives 61 seconds of processor time. The added second keeps the limit
    // above zero for timeouts under a second and lets the deadline below strike first as a rule.
    const rlim_t seconds = rlim_t(m_reader.timeoutMs / 1000 + 1);
    // Runs in the child between fork and exec, where little more than plain system calls is
    // allowed; hence the values are worked out beforehand and captured by copy. The limits stay in
    // force after exec.
    child.setChildProcessModifier([memory, seconds] {
        // At the first limit the system sends SIGXCPU, at the second, one second later, SIGKILL.
        const rlimit cpu{seconds, seconds + 1};
        ::setrlimit(RLIMIT_CPU, &cpu);
#if !defined(__SANITIZE_ADDRESS__)
        // (an address sanitizer's shadow memory alone is larger)
        if (memory > 0) {
            // With memoryBytes at 0 the inherited limit stays as it is.
            const rlimit data{memory, memory};
            ::setrlimit(RLIMIT_DATA, &data);
        }
#endif
    });
    // The path is an argument of its own and no shell is involved, so spaces in it need no
    // quoting.
    child.start(m_reader.program, QStringList(m_reader.arguments) << source);
    if (!child.waitForStarted(30000)) {
        reason = QStringLiteral("无法启动读取程序（%1）").arg(child.errorString());
        return false;
    }

    // Counts from here, so the time the child took to start is not charged to it.
    const QDeadlineTimer deadline(m_reader.timeoutMs);
    QElapsedTimer elapsed;
    elapsed.start();
    QByteArray output;
    while (child.state() != QProcess::NotRunning) {
        // Waits 100 ms at most, so waiting is called again and again while the child works. Output
        // is collected in each round, so MaxDocumentBytes is enforced while the document grows and
        // not just at its end.
        child.waitForFinished(100);
        if (m_reader.waiting)
            m_reader.waiting(int(elapsed.elapsed()));
        output += child.readAllStandardOutput();
        if (output.size() > MaxDocumentBytes || deadline.hasExpired()) {
            child.kill();
            // Lets the killed child end before the QProcess is destroyed on return.
            child.waitForFinished(10000);
            reason = output.size() > MaxDocumentBytes
                         ? QStringLiteral("读到的数据过多，文件可能已损坏")
                         : QStringLiteral("读取超时，文件可能已损坏");
            return false;
        }
    }
    // Picks up what arrived between the last round and the child's end.
    output += child.readAllStandardOutput();
    // Death by a signal counts as a crash, so a child stopped by the processor time limit ends up
    // here.
    if (child.exitStatus() == QProcess::CrashExit) {
        reason = QStringLiteral("读取程序在读取时异常终止，文件可能已损坏");
        return false;
    }

    QJsonParseError parseError;
    // Output cut short is not valid JSON, so part of a document is never taken for the whole.
    const QJsonDocument document = QJsonDocument::fromJson(output, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        reason = QStringLiteral("读取程序没有给出完整的数据，文件可能已损坏");
        return false;
    }
    const QJsonObject object = document.object();
    // Any one of these signs is enough. They are checked after parsing because a reader that fails
    // can still send a document naming the error.
    if (child.exitCode() != 0 || object.contains(QStringLiteral("error")) ||
        !object.value(QStringLiteral("tables")).isObject()) {
        reason = readerFailure(object);
        return false;
    }

    const QJsonObject found = object.value(QStringLiteral("tables")).toObject();
    const QList<DataSchema::Table> &schema = DataSchema::tables();
    // The positions follow the order of DataSchema::tables(). The first table that does not fit
    // ends the chain, and its reason is the one reported.
    return takeTable(found, schema.at(0), tables.main, reason) &&
           takeTable(found, schema.at(1), tables.list, reason) &&
           takeTable(found, schema.at(2), tables.holiday, reason);
}

bool LegacyImport::write(const QString &path, const Tables &tables, QString &reason)
{
    // QTemporaryFile creates its file for the owner alone, and a rename keeps the permissions;
    // without this, other accounts could not read the new data file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::ReadOther);
    SqlConnection connection(path, SqlConnection::Mode::ReadWrite);
    if (!connection.isOpen()) {
        reason = connection.errorText();
        return false;
    }
    const QSqlDatabase db = connection.database();
    // Commits a transaction of its own, so the rows need a second one afterwards; SQLite does not
    // nest them. A failure between the two does no harm, as the file still has its temporary name.
    if (!DataSchema::create(db, &reason))
        return false;
    SqlTransaction transaction(db);
    if (!transaction.isActive()) {
        reason = transaction.errorText();
        return false;
    }
    const QList<DataSchema::Table> &schema = DataSchema::tables();
    // The inserts name the columns of tables() alone, so zones, which create() added to list,
    // stays NULL in every imported record.
    if (!insertRows(db, schema.at(0), tables.main, reason) ||
        !insertRows(db, schema.at(1), tables.list, reason) ||
        !insertRows(db, schema.at(2), tables.holiday, reason))
        return false;
    if (!transaction.commit()) {
        reason = transaction.errorText();
        return false;
    }
    return true;
}
