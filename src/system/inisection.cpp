/*
 * Edits INI text as a list of lines, so that whatever is not touched keeps its bytes. forEachKey
 * is the one parser: withKeys, value and withoutKey pass it a visitor and act on the line indexes
 * or values it reports. The result ends with a newline unless it is empty.
 */
#include "inisection.h"

#include <QList>

namespace {

// Drops the empty piece that split leaves after a final newline; joined puts that newline back.
QList<QByteArray> linesOf(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Calls visit(index, name) for every key line of [section].
template <typename Visit>
qsizetype forEachKey(const QList<QByteArray> &lines, const QByteArray &section, Visit visit)
{
    // Stays -1 when the section is missing. Blank and comment lines do not move it, so new keys
    // land before a section's trailing blank lines. If the section occurs twice, the last
    // occurrence counts.
    qsizetype sectionEnd = -1; // the line after the section's last key
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray trimmed = lines.at(i).trimmed();
        if (trimmed.startsWith('[')) {
            inSection = trimmed == '[' + section + ']';
            if (inSection)
                sectionEnd = i + 1;
            continue;
        }
        if (!inSection || trimmed.startsWith('#') || trimmed.startsWith(';'))
            continue;
        if (!trimmed.isEmpty())
            sectionEnd = i + 1;
        const qsizetype equals = trimmed.indexOf('=');
        if (equals >= 0)
            visit(i, trimmed.left(equals).trimmed(), trimmed.mid(equals + 1).trimmed());
    }
    return sectionEnd;
}

QByteArray joined(const QList<QByteArray> &lines)
{
    return lines.isEmpty() ? QByteArray() : lines.join('\n') + '\n';
}

} // namespace

namespace IniSection {

QByteArray withKeys(const QByteArray &text, const QByteArray &section, const Keys &keys)
{
    QList<QByteArray> lines = linesOf(text);
    std::vector<bool> written(keys.size(), false);
    qsizetype sectionEnd =
        forEachKey(lines, section, [&](qsizetype i, const QByteArray &name, const QByteArray &) {
            for (size_t k = 0; k < keys.size(); ++k) {
                if (name == keys[k].first) {
                    // Replaces the line without changing the number of lines, as forEachKey is
                    // still walking this list. Repeated keys are all rewritten.
                    lines[i] = keys[k].first + '=' + keys[k].second;
                    written[k] = true;
                }
            }
        });
    if (sectionEnd < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QByteArray());
        lines.append('[' + section + ']');
        sectionEnd = lines.size();
    }
    // Backwards, because each insert uses the same index: with A and B missing, B goes in first
    // and A then pushes it down, giving A, B.
    for (size_t k = keys.size(); k-- > 0;) {
        if (!written[k])
            lines.insert(sectionEnd, keys[k].first + '=' + keys[k].second);
    }
    return joined(lines);
}

QByteArray value(const QByteArray &text, const QByteArray &section, const QByteArray &key)
{
    QByteArray found;
    forEachKey(linesOf(text), section,
               [&](qsizetype, const QByteArray &name, const QByteArray &value) {
                   // Later matches overwrite earlier ones, so the last duplicate wins.
                   if (name == key)
                       found = value;
               });
    return found;
}

QByteArray withoutKey(const QByteArray &text, const QByteArray &section, const QByteArray &key)
{
    QList<QByteArray> lines = linesOf(text);
    QList<qsizetype> doomed;
    forEachKey(lines, section, [&](qsizetype i, const QByteArray &name, const QByteArray &) {
        if (name == key)
            doomed.prepend(i);
    });
    for (const qsizetype i : doomed)
        lines.removeAt(i);
    return joined(lines);
}

} // namespace IniSection
