/*
 * Converts text to and from GB18030 with two iconv handles that live as long as the object. Both
 * directions let iconv run as far as it can, put a replacement where it stops and resume behind
 * the bad character. charLength finds character borders without iconv, which lets truncated cut
 * bytes and decode skip bad ones.
 */
#include "gb18030codec.h"

#include <cerrno>
#include <iconv.h>

namespace {

// iconv_open reports failure as -1, not as null.
const auto InvalidHandle = reinterpret_cast<void *>(static_cast<intptr_t>(-1));

bool inRange(uchar b, uchar low, uchar high)
{
    return b >= low && b <= high;
}

// Lone surrogates have no encoding; Windows writes '?' for what it cannot encode.
QString withoutLoneSurrogates(const QString &text)
{
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        if (c.isHighSurrogate() && i + 1 < result.size() && result.at(i + 1).isLowSurrogate()) {
            // Steps over the low half, so a valid pair stays whole.
            ++i;
        } else if (c.isSurrogate()) {
            result[i] = u'?';
        }
    }
    return result;
}

} // namespace

Gb18030Codec::Gb18030Codec()
    : m_toGb(iconv_open("GB18030", "UTF-8")), m_fromGb(iconv_open("UTF-8", "GB18030"))
{}

Gb18030Codec::~Gb18030Codec()
{
    if (m_toGb != InvalidHandle)
        iconv_close(static_cast<iconv_t>(m_toGb));
    if (m_fromGb != InvalidHandle)
        iconv_close(static_cast<iconv_t>(m_fromGb));
}

qsizetype Gb18030Codec::charLength(QByteArrayView bytes)
{
    // A lead byte with nothing after it counts as one character, so a loop over non-empty bytes
    // always advances.
    if (bytes.size() < 2 || !inRange(uchar(bytes[0]), 0x81, 0xFE))
        return bytes.isEmpty() ? 0 : 1;
    const uchar second = uchar(bytes[1]);
    // 0x7F is no valid second byte, hence two ranges.
    if (inRange(second, 0x40, 0x7E) || inRange(second, 0x80, 0xFE))
        return 2;
    // The four-byte form has a digit as second and fourth byte; if it is cut short, its lead byte
    // counts alone.
    if (inRange(second, 0x30, 0x39) && bytes.size() >= 4 && inRange(uchar(bytes[2]), 0x81, 0xFE) &&
        inRange(uchar(bytes[3]), 0x30, 0x39))
        return 4;
    return 1;
}

QByteArrayView Gb18030Codec::truncated(QByteArrayView bytes, qsizetype maxBytes)
{
    qsizetype end = 0;
    while (end < bytes.size()) {
        const qsizetype next = end + charLength(bytes.sliced(end));
        // With maxBytes 143 and only two-byte characters, the end stops at 142, since the next
        // would reach 144.
        if (next > maxBytes)
            break;
        end = next;
    }
    return bytes.first(end);
}

QByteArray Gb18030Codec::encode(const QString &text)
{
    QByteArray in = withoutLoneSurrogates(text).toUtf8();
    if (m_toGb == InvalidHandle)
        return text.toLatin1(); // no converter: ASCII survives, the rest becomes '?'
    auto cd = static_cast<iconv_t>(m_toGb);
    // Resets the state an earlier call may have left in the shared handle.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Twice the input is enough: a two-byte UTF-8 character can take four bytes in GB18030, longer
    // ones take four at most.
    QByteArray out(in.size() * 2 + 8, Qt::Uninitialized);
    char *inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char *outPtr = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        // On failure iconv leaves the pointers at the character it could not convert, with
        // everything before it already written.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1) || errno == E2BIG)
            break;
        // A character GB18030 lacks: write '?' and skip the UTF-8 sequence.
        *outPtr++ = '?';
        --outLeft;
        // Skips the lead byte, then the continuation bytes (10xxxxxx), so iconv resumes at a
        // character border.
        do {
            ++inPtr;
            --inLeft;
        } while (inLeft > 0 && (uchar(*inPtr) & 0xC0) == 0x80);
    }
    out.truncate(outPtr - out.data());
    return out;
}

QString Gb18030Codec::decode(QByteArrayView bytes, bool *clean)
{
    if (clean)
        *clean = true;
    // A UTF-8 character takes at most 3 bytes per GB18030 byte (U+FFFD for one bad byte).
    QByteArray out(bytes.size() * 3 + 8, Qt::Uninitialized);
    char *outPtr = out.data();
    size_t outLeft = size_t(out.size());
    auto cd = static_cast<iconv_t>(m_fromGb);
    if (m_fromGb != InvalidHandle)
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // iconv wants a non-const pointer but does not change the input.
    auto *inPtr = const_cast<char *>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        if (m_fromGb != InvalidHandle &&
            iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1))
            break;
        if (uchar(*inPtr) < 0x80) { // only when there is no converter
            *outPtr++ = *inPtr++;
            --outLeft;
            --inLeft;
            continue;
        }
        // For 0x81 0x20 the length is 1: only 0x81 is replaced and the space still decodes.
        const qsizetype length = charLength(QByteArrayView(inPtr, qsizetype(inLeft)));
        // Code page 936 has the euro sign at 0x80, which GB18030 lacks as one byte.
        const bool euro = uchar(*inPtr) == 0x80;
        // Both replacements are three bytes of UTF-8, which the copy loop and outLeft rely on. The
        // euro sign leaves clean as it is.
        const char *replacement = euro ? "\xE2\x82\xAC" : "\xEF\xBF\xBD";
        if (!euro && clean)
            *clean = false;
        for (int i = 0; i < 3; ++i)
            *outPtr++ = replacement[i];
        outLeft -= 3;
        inPtr += length;
        inLeft -= size_t(length);
    }
    return QString::fromUtf8(out.constData(), outPtr - out.data());
}
