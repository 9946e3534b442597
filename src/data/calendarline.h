#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// One content line of an iCalendar file (unfolded), split into its name,
// parameters and value, and the names the format and its common additions
// know. CalendarFile reads a file line by line through it.
struct CalendarLine
{
    QByteArray name;
    QList<QByteArray> parameters; // "VALUE=DATE", names upper-case
    QByteArray value;
    bool unknownParameter = false;

    // NAME *(";" PARAM "=" VALUE *("," VALUE)) ":" VALUE, with quoted parameter
    // values; false when the line is not of that form.
    static bool split(const QByteArray &line, CalendarLine &out);

    // The property and parameter names of the iCalendar format and its common
    // additions; anything else without the X- prefix is passed over and counted.
    static const QSet<QByteArray> &knownProperties();
    static const QSet<QByteArray> &knownParameters();
    static const QSet<QByteArray> &knownComponents();
    static bool isExtension(const QByteArray &name);
    static bool isUtf8(const QByteArray &line);

    // A TEXT value with its backslash escapes undone.
    static QString unescaped(const QByteArray &value);
    // The comma-separated texts of a CATEGORIES value.
    static QStringList categoriesOf(const QByteArray &value);
};
