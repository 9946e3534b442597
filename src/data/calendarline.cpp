/*
 * Takes one unfolded iCalendar line apart at byte level and decodes its text values afterwards.
 * Splitting leaves the value raw, because whether a backslash or comma has a meaning depends on
 * the property; the caller then picks the plain text or the category decoding. Names are put in
 * upper case before they are compared, so the name tables hold upper-case entries only. Nothing is
 * kept between calls except those constant tables, each built on first use.
 */
#include "calendarline.h"

namespace {

bool isNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

} // namespace

// BEGIN and END are listed too, since they arrive as ordinary name and value lines. A new entry
// must be in upper case or it will not match a name from split.
const QSet<QByteArray> &CalendarLine::knownProperties()
{
    static const QSet<QByteArray> names = {"CALSCALE",    "METHOD",
                                           "PRODID",      "VERSION",
                                           "ATTACH",      "CATEGORIES",
                                           "CLASS",       "COMMENT",
                                           "DESCRIPTION", "GEO",
                                           "LOCATION",    "PERCENT-COMPLETE",
                                           "PRIORITY",    "RESOURCES",
                                           "STATUS",      "SUMMARY",
                                           "COMPLETED",   "DTEND",
                                           "DUE",         "DTSTART",
                                           "DURATION",    "FREEBUSY",
                                           "TRANSP",      "TZID",
                                           "TZNAME",      "TZOFFSETFROM",
                                           "TZOFFSETTO",  "TZURL",
                                           "ATTENDEE",    "CONTACT",
                                           "ORGANIZER",   "RECURRENCE-ID",
                                           "RELATED-TO",  "URL",
                                           "UID",         "EXDATE",
                                           "RDATE",       "RRULE",
                                           "ACTION",      "REPEAT",
                                           "TRIGGER",     "CREATED",
                                           "DTSTAMP",     "LAST-MODIFIED",
                                           "SEQUENCE",    "REQUEST-STATUS",
                                           "NAME",        "REFRESH-INTERVAL",
                                           "SOURCE",      "COLOR",
                                           "IMAGE",       "CONFERENCE",
                                           "BEGIN",       "END"};
    return names;
}

const QSet<QByteArray> &CalendarLine::knownParameters()
{
    static const QSet<QByteArray> names = {
        "ALTREP",   "CN",      "CUTYPE",  "DELEGATED-FROM", "DELEGATED-TO", "DIR",
        "ENCODING", "FMTTYPE", "FBTYPE",  "LANGUAGE",       "MEMBER",       "PARTSTAT",
        "RANGE",    "RELATED", "RELTYPE", "ROLE",           "RSVP",         "SENT-BY",
        "TZID",     "VALUE",   "DISPLAY", "EMAIL",          "FEATURE",      "LABEL"};
    return names;
}

const QSet<QByteArray> &CalendarLine::knownComponents()
{
    static const QSet<QByteArray> names = {"VCALENDAR", "VEVENT",    "VTODO",
                                           "VJOURNAL",  "VFREEBUSY", "VTIMEZONE",
                                           "STANDARD",  "DAYLIGHT",  "VALARM"};
    return names;
}

bool CalendarLine::isUtf8(const QByteArray &line)
{
    for (const char c : line) {
        // Plain ASCII lines skip the costly check. At the first byte with its high bit set the
        // whole line is decoded and encoded again: malformed bytes become replacement characters,
        // so the result differs from the input.
        if (c & 0x80)
            return QString::fromUtf8(line).toUtf8() == line;
    }
    return true;
}

bool CalendarLine::isExtension(const QByteArray &name)
{
    return name.startsWith("X-");
}

// Expects a fresh out: parameters are appended and unknownParameter is only ever set. For example,
// "dtstart;value=date:20260501" gives the name DTSTART, the parameter "VALUE=DATE" and the value
// "20260501". On false, out may be partly filled.
bool CalendarLine::split(const QByteArray &line, CalendarLine &out)
{
    const qsizetype size = line.size();
    qsizetype i = 0;
    while (i < size && isNameChar(line.at(i)))
        ++i;
    if (i == 0)
        return false;
    out.name = line.left(i).toUpper();
    while (i < size && line.at(i) == ';') {
        const qsizetype nameStart = ++i;
        while (i < size && isNameChar(line.at(i)))
            ++i;
        if (i == nameStart || i >= size || line.at(i) != '=')
            return false;
        const QByteArray name = line.mid(nameStart, i - nameStart).toUpper();
        const qsizetype valueStart = ++i;
        bool quoted = false;
        // Inside quotes a semicolon or colon belongs to the parameter, so CN="a:b" does not end at
        // its colon. A quote still open at the end of the line makes the line malformed.
        while (i < size && (quoted || (line.at(i) != ';' && line.at(i) != ':'))) {
            if (line.at(i) == '"')
                quoted = !quoted;
            ++i;
        }
        if (quoted)
            return false;
        // The value is put in upper case as well, and its quotes stay in the stored text.
        out.parameters << name + '=' + line.mid(valueStart, i - valueStart).toUpper();
        if (!isExtension(name) && !knownParameters().contains(name))
            out.unknownParameter = true;
    }
    if (i >= size || line.at(i) != ':')
        return false;
    // Later colons stay in the value, which may be empty.
    out.value = line.mid(i + 1);
    return true;
}

QString CalendarLine::unescaped(const QByteArray &value)
{
    const QString text = QString::fromUtf8(value);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A lone backslash at the very end has nothing to escape and is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        // \n and \N become a line break; before any other character only the backslash goes, so
        // "a\,b" reads "a,b".
        out +=
            next == QLatin1Char('n') || next == QLatin1Char('N') ? QChar(QLatin1Char('\n')) : next;
    }
    return out;
}

QStringList CalendarLine::categoriesOf(const QByteArray &value)
{
    QStringList list;
    QByteArray current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == '\\' && i + 1 < value.size()) {
            // The escape pair is copied whole, so an escaped comma does not split and unescaped
            // can still undo it: "a\,b,c" gives "a,b" and "c".
            current += value.mid(i, 2);
            ++i;
        } else if (value.at(i) == ',') {
            list << unescaped(current).trimmed();
            current.clear();
        } else {
            current += value.at(i);
        }
    }
    // The last text has no comma after it. An empty value therefore gives a list holding one empty
    // text, not an empty list.
    list << unescaped(current).trimmed();
    return list;
}
