#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

class Gb18030Codec;

// The bytes of a profile (INI) file under the rules of the Windows profile
// functions. Only the lines a change needs are decoded or rewritten; every
// other byte stays as it is, whether or not it is valid text.
class ProfileText final
{
public:
    ProfileText(const QByteArray &bytes, Gb18030Codec &codec);

    // The value of section/key as the profile reader gives it: blanks around it
    // removed and one pair of enclosing quotes dropped. Empty when missing.
    // Names are expected trimmed and free of line breaks.
    QByteArray value(const QString &section, const QString &key) const;
    // The whole text with section/key set to value (GB18030 bytes, one line),
    // or nothing when the text already holds that value.
    std::optional<QByteArray> withValue(const QString &section, const QString &key,
                                        const QByteArray &value) const;

private:
    // A name as compared without regard to case.
    struct Name
    {
        QString upper;
        bool ascii = false;
        QByteArray asciiUpper; // set when the name is plain ASCII: compared without decoding
        bool upperAscii = false;
    };
    struct Lookup
    {
        bool sectionFound = false;
        qsizetype sectionEnd = 0; // just past the section's last non-blank line
        bool keyFound = false;
        qsizetype keyLineBegin = 0;
        qsizetype keyLineEnd = 0; // before the line's CR LF / LF / CR
        QByteArrayView value;
    };

    Name nameOf(const QString &name) const;
    bool matches(QByteArrayView candidate, const Name &wanted) const;
    Lookup find(const QString &section, const QString &key) const;
    qsizetype lineEndAt(qsizetype begin) const;
    qsizetype afterLineEnd(qsizetype end) const;
    QByteArray lineEnd() const;

    const QByteArray &m_bytes;
    Gb18030Codec &m_codec;
};
