#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Text <-> GB18030 bytes (a superset of code page 936) through iconv.
// Decoding never fails: a byte sequence that is no character becomes U+FFFD.
class Gb18030Codec final
{
public:
    Gb18030Codec();
    ~Gb18030Codec();
    Q_DISABLE_COPY_MOVE(Gb18030Codec)

    QByteArray encode(const QString &text);
    // clean, when given, tells whether every byte decoded to a character.
    QString decode(QByteArrayView bytes, bool *clean = nullptr);

    // Length in bytes of the character that starts at bytes[0]: 1, 2 or 4;
    // a byte that starts no valid sequence counts as one character.
    static qsizetype charLength(QByteArrayView bytes);
    // The longest start of bytes of at most maxBytes that splits no character.
    static QByteArrayView truncated(QByteArrayView bytes, qsizetype maxBytes);

private:
    using Handle = void *; // iconv_t, kept out of this header
    Handle m_toGb;
    Handle m_fromGb;
};
