#pragma once

#include "data/legacyimport.h"

#include <QByteArray>
#include <QString>

// The Access 2000 data.dat of the shared fixtures (fixtures/legacy-access
// beside the repository), made for import tests, and the reader the program
// starts for it.
namespace LegacyFixture {

// The fixture's path, "" when the shared fixtures are not there.
QString dataFile();
QString skipMessage();

// Its bytes ("" when absent) and their SHA-256.
QByteArray bytes();
QByteArray sha256(const QByteArray &bytes);
QByteArray fileSha256(const QString &path);

// The built program in its reading mode (BELL_EXECUTABLE); an empty program
// when it is not there.
LegacyImport::Reader programReader();

// A reader that runs a shell script instead (a crash, a hang, garbage).
LegacyImport::Reader scriptReader(const QString &script, int timeoutMs = 60000);

} // namespace LegacyFixture
