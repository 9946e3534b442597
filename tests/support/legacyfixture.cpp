/*
 * Locates the Access fixture, hashes files and builds the reader commands for import tests.
 * Absence shows as empty values rather than errors: without the fixture dataFile() is empty, and
 * bytes() then cannot open it and is empty too.
 */
#include "legacyfixture.h"

#include "data/accessreader.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace LegacyFixture {

QString dataFile()
{
    const QString path =
        QStringLiteral(BELL_FIXTURE_DIR) + QStringLiteral("/legacy-access/data.dat");
    return QFileInfo(path).isFile() ? path : QString();
}

QString skipMessage()
{
    return QStringLiteral("the fixture %1/legacy-access/data.dat is not there")
        .arg(QStringLiteral(BELL_FIXTURE_DIR));
}

QByteArray bytes()
{
    QFile file(dataFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QByteArray fileSha256(const QString &path)
{
    QFile file(path);
    // Empty means the file could not be opened; an empty file still gives a digest of 32 raw
    // bytes.
    return file.open(QIODevice::ReadOnly) ? sha256(file.readAll()) : QByteArray();
}

LegacyImport::Reader programReader()
{
    const QString program = qEnvironmentVariable("BELL_EXECUTABLE");
    // An unset variable gives an empty path, which is not executable either.
    if (!QFileInfo(program).isExecutable())
        return {};
    LegacyImport::Reader reader;
    reader.program = program;
    reader.arguments = {QString::fromLatin1(AccessReader::Switch)};
    return reader;
}

LegacyImport::Reader scriptReader(const QString &script, int timeoutMs)
{
    LegacyImport::Reader reader;
    reader.program = QStringLiteral("/bin/sh");
    // sh -c takes the word after the script as $0, so arguments appended later arrive as $1
    // onwards.
    reader.arguments = {QStringLiteral("-c"), script, QStringLiteral("reader")};
    reader.timeoutMs = timeoutMs;
    return reader;
}

} // namespace LegacyFixture
