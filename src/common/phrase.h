#pragma once

#include <QList>
#include <QString>

// A text the program says in two places: in a window, in the language the
// operator chose, and in the log, always in Chinese (the log is the school's
// record and reads the same on every machine).
//
// Built from a Chinese source text and its context, as Qt's translations key
// them (lupdate finds Phrase::translate as it finds QCoreApplication's), with
// arguments that are phrases themselves or plain values such as a name the
// school typed, which read the same in both.
class Phrase final
{
public:
    Phrase() = default;
    // A value said as it is in every language.
    static Phrase plain(const QString &text);
    static Phrase translate(const char *context, const char *source);

    // Fills the lowest-numbered %1 .. %9 still open, in one pass: a value
    // that contains "%2" itself is never filled again.
    Phrase arg(const Phrase &value) const;
    Phrase arg(const QString &value) const { return arg(plain(value)); }
    Phrase arg(int value) const { return arg(QString::number(value)); }

    QString shown() const;  // in the chosen language
    QString logged() const; // in Chinese
    bool isEmpty() const { return m_source.isEmpty(); }

    friend bool operator==(const Phrase &a, const Phrase &b)
    {
        return a.logged() == b.logged() && a.shown() == b.shown();
    }

private:
    QString fill(const QString &text, bool translated) const;

    const char *m_context = nullptr; // none: a plain value
    QString m_source;
    QList<Phrase> m_args;
};
