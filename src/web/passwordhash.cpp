/*
 * Wraps libsodium for the console's secrets. hash() makes the stored text of a password and
 * verify() checks a typed one against it, while keyDigest() gives the same digest for the same
 * key, so that a key can be looked up by it. randomText() draws session ids and tokens, and
 * sameText() compares a sent token with the kept one.
 */
#include "web/passwordhash.h"

#include <sodium.h>

bool PasswordHash::initialise()
{
    return sodium_init() >= 0;
}

QString PasswordHash::hash(const QString &password)
{
    if (!initialise())
        return {};
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool PasswordHash::verify(const QString &stored, const QString &password)
{
    if (stored.isEmpty() || !initialise())
        return false;
    const QByteArray hashText = stored.toLatin1();
    // crypto_pwhash_STRBYTES counts the closing zero, so a text this long cannot have come from
    // hash(). Salt and cost are read from the stored text itself, which therefore still verifies
    // if hash() is given other limits.
    if (hashText.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(hashText.constData(), utf8.constData(), quint64(utf8.size())) ==
           0;
}

QString PasswordHash::randomText(int bytes)
{
    initialise();
    QByteArray raw(bytes, '\0');
    randombytes_buf(raw.data(), size_t(raw.size()));
    return QString::fromLatin1(
        raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString PasswordHash::keyDigest(const QString &key)
{
    initialise();
    const QByteArray utf8 = key.toUtf8();
    unsigned char out[crypto_generichash_BYTES];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char *>(utf8.constData()),
                       quint64(utf8.size()), nullptr, 0);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(out), sizeof out).toHex());
}

bool PasswordHash::sameText(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    return sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}
