#pragma once

#include <QByteArray>
#include <QString>

// Passwords of the console kept only as libsodium's crypto_pwhash strings
// (salted, slow, memory-hard); the interface keys, random and long, as a
// fast keyed-free digest. Nothing here logs or returns a password.
//
// hash() and verify() take a good part of a second and 64 MB: never call them
// on the window thread (the console runs them on a worker of its own).
class PasswordHash final
{
public:
    // False when libsodium cannot be initialised (no console then).
    static bool initialise();
    // "" when hashing failed (out of memory).
    static QString hash(const QString &password);
    static bool verify(const QString &stored, const QString &password);
    // A random text of `bytes` random bytes, URL-safe Base64 without padding.
    static QString randomText(int bytes = 32);
    // The digest an interface key is stored as (BLAKE2b-256, hex).
    static QString keyDigest(const QString &key);
    // Compares in a time that does not depend on where the texts differ.
    static bool sameText(const QByteArray &a, const QByteArray &b);
};
