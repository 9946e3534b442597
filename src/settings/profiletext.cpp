#include "profiletext.h"

#include "gb18030codec.h"

#include <algorithm>
#include <cstring>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

bool isAscii(QByteArrayView text)
{
    for (char c : text) {
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

QByteArray asciiUpper(QByteArrayView text)
{
    QByteArray result = text.toByteArray();
    for (char &c : result) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return result;
}

// Upper case one code point at a time (simple mapping), as Windows compares
// profile names: the length never changes, and "ß" stays "ß".
QString upperCodePoints(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        result.append(QStringView(QChar::fromUcs4(QChar::toUpper(c))));
    }
    return result;
}

// The name in a section header: after "[" up to the first "]" (or the end of
// the line when there is none), blanks removed. A trail byte of a double-byte
// character may equal "]", so the scan goes character by character.
QByteArrayView sectionName(QByteArrayView line)
{
    QByteArrayView rest = line.sliced(1);
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != ']')
        end += Gb18030Codec::charLength(rest.sliced(end));
    return trimmed(rest.first(end));
}

// A line without "=" is a key with no value: it matches its name and reads empty.
QByteArrayView keyName(QByteArrayView line)
{
    const qsizetype equals = line.indexOf('=');
    return trimmed(equals < 0 ? line : line.first(equals));
}

QByteArrayView keyValue(QByteArrayView line)
{
    const qsizetype equals = line.indexOf('=');
    return equals < 0 ? QByteArrayView() : trimmed(line.sliced(equals + 1));
}

QByteArrayView withoutQuotes(QByteArrayView value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

} // namespace

ProfileText::ProfileText(const QByteArray &bytes, Gb18030Codec &codec)
    : m_bytes(bytes), m_codec(codec)
{}

QByteArray ProfileText::value(const QString &section, const QString &key) const
{
    // The Windows reader answers a key with an empty name with the default.
    if (key.isEmpty())
        return {};
    return withoutQuotes(find(section, key).value).toByteArray();
}

std::optional<QByteArray> ProfileText::withValue(const QString &section, const QString &key,
                                                 const QByteArray &value) const
{
    const Lookup found = find(section, key);
    const QByteArray eol = lineEnd();
    const QByteArray line = m_codec.encode(key) + '=' + value;
    QByteArray result;
    if (found.keyFound) {
        const QByteArrayView old(m_bytes.constData() + found.keyLineBegin,
                                 found.keyLineEnd - found.keyLineBegin);
        if (found.value == value || old == line)
            return std::nullopt;
        result = m_bytes;
        result.replace(found.keyLineBegin, old.size(), line);
        return result;
    }
    const qsizetype at = found.sectionFound ? found.sectionEnd : m_bytes.size();
    QByteArray insert;
    if (at > 0 && m_bytes.at(at - 1) != '\n' && m_bytes.at(at - 1) != '\r')
        insert += eol;
    // A new section follows the last line directly, with no blank line before it.
    if (!found.sectionFound)
        insert += '[' + m_codec.encode(section) + ']' + eol;
    insert += line + eol;
    result = m_bytes;
    result.insert(at, insert);
    return result;
}

ProfileText::Name ProfileText::nameOf(const QString &name) const
{
    Name result;
    result.upper = upperCodePoints(name);
    result.ascii =
        std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (result.ascii)
        result.asciiUpper = asciiUpper(name.toLatin1());
    result.upperAscii = std::all_of(result.upper.begin(), result.upper.end(),
                                    [](QChar c) { return c.unicode() < 0x80; });
    return result;
}

bool ProfileText::matches(QByteArrayView candidate, const Name &wanted) const
{
    if (wanted.ascii && isAscii(candidate)) {
        if (candidate.size() != wanted.asciiUpper.size())
            return false;
        for (qsizetype i = 0; i < candidate.size(); ++i) {
            const char c = candidate[i];
            const char upper = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
            if (upper != wanted.asciiUpper[i])
                return false;
        }
        return true;
    }
    // Plain ASCII upper-cases to plain ASCII: it cannot equal a name that does not.
    if (!wanted.upperAscii && isAscii(candidate))
        return false;
    bool clean = false;
    const QString text = m_codec.decode(candidate, &clean);
    return clean && upperCodePoints(text) == wanted.upper;
}

// Only the first section of the name counts, and in it the first line of the
// key: a later duplicate section or key is never read nor written, as on Windows.
ProfileText::Lookup ProfileText::find(const QString &section, const QString &key) const
{
    const Name wantedSection = nameOf(section);
    const Name wantedKey = nameOf(key);
    Lookup result;
    const char *data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    qsizetype begin = 0;
    while (begin < size) {
        const qsizetype end = lineEndAt(begin);
        const qsizetype next = afterLineEnd(end);
        const QByteArrayView line = trimmed(QByteArrayView(data + begin, end - begin));
        if (line.isEmpty()) {
            // blank lines after a section's last line stay before the next section
        } else if (line.front() == '[') {
            if (result.sectionFound)
                break;
            if (matches(sectionName(line), wantedSection)) {
                result.sectionFound = true;
                result.sectionEnd = next;
            }
        } else if (result.sectionFound) {
            result.sectionEnd = next;
            if (matches(keyName(line), wantedKey)) {
                result.keyFound = true;
                result.keyLineBegin = begin;
                result.keyLineEnd = end;
                result.value = keyValue(line);
                break;
            }
        }
        begin = next;
    }
    return result;
}

// Where the line beginning at begin ends: at its CR LF, LF or lone CR (any of
// them ends a line, as for the Windows reader), or at the end of the text.
qsizetype ProfileText::lineEndAt(qsizetype begin) const
{
    const char *data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    for (qsizetype i = begin; i < size; ++i) {
        if (data[i] == '\n' || data[i] == '\r')
            return i;
    }
    return size;
}

// The first byte after the line end at end.
qsizetype ProfileText::afterLineEnd(qsizetype end) const
{
    const qsizetype size = m_bytes.size();
    if (end >= size)
        return size;
    if (m_bytes.at(end) == '\r' && end + 1 < size && m_bytes.at(end + 1) == '\n')
        return end + 2;
    return end + 1;
}

// New lines end like the file's first line; a file without one gets CR LF.
QByteArray ProfileText::lineEnd() const
{
    const qsizetype end = lineEndAt(0);
    if (end >= m_bytes.size())
        return QByteArrayLiteral("\r\n");
    return m_bytes.mid(end, afterLineEnd(end) - end);
}
