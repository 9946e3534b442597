#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Direct SQL on an SQLite file for tests: builds files the way another tool
// would, and reads back what the program stored. Each call opens its own
// connection and closes it again.
namespace SqliteFile {

// Runs the statements in order; false (with the failing statement printed)
// when one fails.
bool exec(const QString &path, const QStringList &statements);

// Every row of one SELECT (or PRAGMA), each as its column values.
QList<QVariantList> rows(const QString &path, const QString &sql);

// The first column of every row, as text.
QStringList column(const QString &path, const QString &sql);

} // namespace SqliteFile
