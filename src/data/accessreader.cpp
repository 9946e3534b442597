/*
 * Reads the requested tables of an Access database through libmdb and writes them as one compact
 * JSON document to a file descriptor. dump() calls readTables(), which opens the file, checks that
 * it consists of whole pages, walks the catalog and hands each wanted table to a TableReader. The
 * text size is added up over all tables. The first failure ends the reading, and the document then
 * holds just the kind of error and, where one is concerned, the table.
 */
#include "accessreader.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <mdbtools.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

namespace AccessReader {
namespace {

// Far above what a bell program ever stored (26 plans of 88 records); a
// damaged page chain cannot make the reading endless or the document huge.
constexpr int MaxRows = 100000;
constexpr unsigned MaxColumns = 255;
// Counts for the whole document, not for each table.
constexpr qsizetype MaxTextBytes = 64 * 1024 * 1024;
// Keeps the low 13 bits of a row's offset, a value from 0 to 8191; the bits above are not part of
// the position.
constexpr int RowOffsetMask = 0x1fff;

// An empty kind means success; table is filled only when the failure belongs to one table.
struct Failure
{
    QString kind;
    QString table;
};

// A fixed-size name field of libmdb, up to its first NUL and never beyond.
template<std::size_t N> QString nameOf(const char (&field)[N])
{
    return QString::fromUtf8(field, qsizetype(strnlen(field, N)));
}

struct TableCloser
{
    void operator()(MdbTableDef *table) const { mdb_free_tabledef(table); }
};
using Table = std::unique_ptr<MdbTableDef, TableCloser>;

// The handle must outlive the tables read through it. readTables() declares it first, so each
// Table is freed before the file is closed.
struct HandleCloser
{
    void operator()(MdbHandle *mdb) const { mdb_close(mdb); }
};
using Handle = std::unique_ptr<MdbHandle, HandleCloser>;

// Reads one table into JSON. Both pointers are borrowed, and the buffers bound to the table belong
// to this object, so it has to live as long as rows are fetched.
class TableReader
{
public:
    TableReader(MdbHandle *mdb, MdbTableDef *table) : m_mdb(mdb), m_table(table) {}

    bool read(QJsonObject &result, qsizetype &textBytes)
    {
        if (!mdb_read_columns(m_table) || !m_table->columns)
            return false;
        const unsigned count = m_table->num_cols;
        // g_ptr_array_index() does no range check, so the recorded column count must match the
        // list's real length before the loop uses it as its bound.
        if (count == 0 || count > MaxColumns || m_table->columns->len != count)
            return false;
        // Each column gets a buffer of this size, so an absurd value would cost memory up to 255
        // times over.
        if (m_mdb->bind_size == 0 || m_mdb->bind_size > 1024 * 1024)
            return false;

        QJsonArray columns;
        // Both vectors get their full size before the first bind: libmdb keeps the addresses of
        // buffers and lengths, and a later growth would leave it writing to freed memory. Each
        // buffer has one byte more than bind_size.
        m_buffers.assign(count, std::vector<char>(m_mdb->bind_size + 1, '\0'));
        m_lengths.assign(count, 0);
        for (unsigned c = 0; c < count; ++c) {
            const auto *column =
                static_cast<const MdbColumn *>(g_ptr_array_index(m_table->columns, c));
            if (!column)
                return false;
            columns.append(nameOf(column->name));
            // libmdb numbers bound columns from 1, the list from 0.
            if (mdb_bind_column(m_table, int(c) + 1, m_buffers[c].data(), &m_lengths[c]) == -1)
                return false;
        }

        QJsonArray rows;
        std::vector<MdbField> fields(count);
        mdb_rewind_table(m_table);
        while (mdb_fetch_row(m_table)) {
            // Row 100000 is still taken; one more makes the whole table fail, so a shortened table
            // is not passed off as complete.
            if (rows.size() >= MaxRows)
                return false;
            QJsonArray row;
            if (!readRow(fields, row, textBytes))
                return false;
            rows.append(row);
        }
        // Filled in only after the last row, so a failed read leaves result untouched.
        result.insert(QStringLiteral("columns"), columns);
        result.insert(QStringLiteral("rows"), rows);
        return true;
    }

private:
    // NULL and a zero-length text both bind as length 0: the row's own null
    // mask tells them apart, read again from the page the fetch left behind.
    bool readRow(std::vector<MdbField> &fields, QJsonArray &row, qsizetype &textBytes)
    {
        const unsigned count = m_table->num_cols;
        // The fetch has already moved cur_row past the row it delivered, hence the - 1 below; 0
        // would lead to row -1.
        if (m_table->cur_row == 0)
            return false;
        int start = 0;
        size_t size = 0;
        if (mdb_find_row(m_mdb, int(m_table->cur_row) - 1, &start, &size) != 0)
            return false;
        start &= RowOffsetMask;
        // The row must lie inside its page, and the page inside libmdb's buffer, before the row is
        // taken apart. With pages of 4096 bytes, a row of 200 bytes at offset 4000 would end at
        // 4200 and is refused.
        const size_t page = m_mdb->fmt ? size_t(m_mdb->fmt->pg_size) : 0;
        if (size == 0 || size_t(start) + size > page || page > size_t(MDB_PGSIZE))
            return false;
        std::fill(fields.begin(), fields.end(), MdbField{});
        if (mdb_crack_row(m_table, start, size, fields.data()) < 0)
            return false;

        std::vector<bool> isNull(count, false);
        // Flags are stored by the field's own column number, not by its place in the array. A
        // number out of range is ignored, and a column without a field counts as not null.
        for (const MdbField &field : fields) {
            if (field.colnum >= 0 && unsigned(field.colnum) < count)
                isNull[field.colnum] = field.is_null != 0;
        }
        for (unsigned c = 0; c < count; ++c) {
            if (isNull[c]) {
                row.append(QJsonValue(QJsonValue::Null));
                continue;
            }
            // The length reported by libmdb is held between 0 and the buffer size less the extra
            // byte, so a wrong value cannot read outside the buffer.
            const qsizetype limit = qsizetype(m_buffers[c].size()) - 1;
            const qsizetype length = std::clamp<qsizetype>(m_lengths[c], 0, limit);
            textBytes += length;
            if (textBytes > MaxTextBytes)
                return false;
            row.append(QString::fromUtf8(m_buffers[c].data(), length));
        }
        return true;
    }

    MdbHandle *m_mdb;
    MdbTableDef *m_table;
    std::vector<std::vector<char>> m_buffers;
    std::vector<int> m_lengths;
};

QString versionName(const MdbHandle *mdb)
{
    if (!mdb->f)
        return QString();
    switch (mdb->f->jet_version) {
    case MDB_VER_JET3:
        return QStringLiteral("JET3");
    case MDB_VER_JET4:
        return QStringLiteral("JET4");
    // Every version other than these two is reported as ACE.
    default:
        return QStringLiteral("ACE");
    }
}

bool wanted(const QString &name, const QStringList &tables)
{
    return tables.contains(name, Qt::CaseInsensitive);
}

QJsonObject readTables(const char *path, const QStringList &tables, Failure &failure)
{
    QJsonObject document;
    const Handle mdb(mdb_open(path, MDB_NOFLAGS));
    if (!mdb) {
        failure.kind = QStringLiteral("open");
        return document;
    }
    document.insert(QStringLiteral("format"), versionName(mdb.get()));
    // A file is whole pages; one that ends inside a page was cut short.
    const qint64 pageSize = mdb->fmt ? qint64(mdb->fmt->pg_size) : 0;
    // With pages of 4096 bytes, a file of 10000 bytes has 1808 left over after two pages and is
    // refused.
    if (pageSize <= 0 || QFileInfo(QString::fromLocal8Bit(path)).size() % pageSize != 0) {
        failure.kind = QStringLiteral("incomplete");
        return document;
    }
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE) || !mdb->catalog) {
        failure.kind = QStringLiteral("catalog");
        return document;
    }

    QJsonObject found;
    qsizetype textBytes = 0;
    for (guint i = 0; i < mdb->catalog->len; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (!entry || entry->object_type != MDB_TABLE || mdb_is_system_table(entry))
            continue;
        const QString name = nameOf(entry->object_name);
        // Names match regardless of case, but the result is keyed by the spelling in the file. Of
        // two entries with the same spelling the first is taken.
        if (!wanted(name, tables) || found.contains(name))
            continue;
        const Table table(mdb_read_table(entry));
        QJsonObject content;
        if (!table || !TableReader(mdb.get(), table.get()).read(content, textBytes)) {
            // One bad table gives up the tables already read as well: found is not yet part of the
            // document.
            failure = {QStringLiteral("table"), name};
            return document;
        }
        // libmdb takes a page it cannot read for the end of the table: a file
        // cut short reads as a smaller table. The count the table records
        // tells the difference.
        const qsizetype rows = content.value(QStringLiteral("rows")).toArray().size();
        if (rows != qsizetype(table->num_rows)) {
            failure = {QStringLiteral("incomplete"), name};
            return document;
        }
        found.insert(name, content);
    }
    document.insert(QStringLiteral("tables"), found);
    return document;
}

bool writeAll(int out, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(out, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as a failure too; retrying it could loop forever.
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

int dump(const char *path, const QStringList &tables, int out)
{
    Failure failure;
    QJsonObject document = readTables(path, tables, failure);
    if (!failure.kind.isEmpty()) {
        // Replaces the whole document, including the format already entered, so a reader can tell
        // failure by the error key.
        document = {{QStringLiteral("error"), failure.kind}};
        if (!failure.table.isEmpty())
            document.insert(QStringLiteral("table"), failure.table);
    }
    if (!writeAll(out, QJsonDocument(document).toJson(QJsonDocument::Compact)))
        return 1;
    // The result is 1 both for a failed read and for a failed write; after a failed read the error
    // document has been written in full.
    return failure.kind.isEmpty() ? 0 : 1;
}

} // namespace AccessReader
