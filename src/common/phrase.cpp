/*
 * Keeps a source text with its arguments and renders it either translated or as written. For a
 * translatable phrase shown() and logged() both go through fill(), which renders each argument in
 * the same mode, so nested phrases follow the outer one.
 */
#include "phrase.h"

#include <QCoreApplication>

#include <algorithm>

Phrase Phrase::plain(const QString &text)
{
    Phrase phrase;
    phrase.m_source = text;
    return phrase;
}

// The context pointer is kept, not its text, so it must outlive the phrase, as a string literal
// does.
Phrase Phrase::translate(const char *context, const char *source)
{
    Phrase phrase;
    phrase.m_context = context;
    phrase.m_source = QString::fromUtf8(source);
    return phrase;
}

Phrase Phrase::arg(const Phrase &value) const
{
    Phrase phrase = *this;
    phrase.m_args.append(value);
    return phrase;
}

QString Phrase::shown() const
{
    // A plain value skips fill(), so a "%1" inside it stays as it is.
    if (!m_context)
        return m_source;
    return fill(QCoreApplication::translate(m_context, m_source.toUtf8().constData()), true);
}

QString Phrase::logged() const
{
    return m_context ? fill(m_source, false) : m_source;
}

// The markers are numbered as the text has them, so a translation may put
// its arguments in another order.
QString Phrase::fill(const QString &text, bool translated) const
{
    if (m_args.isEmpty())
        return text;
    QList<int> markers; // the numbers used, in ascending order
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('%') && text.at(i + 1).isDigit()) {
            const int number = text.at(i + 1).digitValue();
            // "%0" is no marker, and a repeated number counts once. One digit is read, so "%10" is
            // "%1" followed by "0".
            if (number > 0 && !markers.contains(number))
                markers.append(number);
        }
    }
    std::sort(markers.begin(), markers.end());
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool marker =
            text.at(i) == QLatin1Char('%') && i + 1 < text.size() && text.at(i + 1).isDigit();
        // The marker's rank picks the argument, not its digit: in "%2 of %5" the first argument
        // goes to %2 and the second to %5. A marker with no argument yet stays in the text.
        const qsizetype index = marker ? markers.indexOf(text.at(i + 1).digitValue()) : -1;
        if (index < 0 || index >= m_args.size()) {
            result.append(text.at(i));
            continue;
        }
        const Phrase &value = m_args.at(index);
        result.append(translated ? value.shown() : value.logged());
        ++i;
    }
    return result;
}
