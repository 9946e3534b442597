#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Gb18030Codec;

// bell.ini: a Windows profile file in code page 936 (read and written as
// GB18030), with the semantics of the Windows profile functions. There is no
// cache: every read asks the file again.
class IniFile final
{
public:
    explicit IniFile(const QString &path);

    QString path() const { return m_path; }

    // A stored value that, taken as a number, equals 1 ("1", "1.0", " 1");
    // empty text or text that is not a number does not.
    static bool readsAsOne(const QString &value);

    // The value of section/key (names match without regard to case, blanks
    // trimmed, one pair of quotes removed, at most 143 bytes). A missing or
    // empty key writes defaultValue back to the file and returns it.
    QString readini(const QString &section, const QString &key, const QString &defaultValue = {});
    // The values of keys in section, read from one look at the file ("" for a
    // missing key). Unlike readini, nothing is ever written back: for sections
    // of our own that the operator fills in by hand.
    QStringList readValues(const QString &section, const QStringList &keys) const;
    // Writes section/key=value. A file that cannot be saved keeps its old
    // content and is reported to SaveFailures.
    void writeini(const QString &section, const QString &key, const QString &value);

    struct Entry
    {
        QString section;
        QString key;
        QString value;
    };
    // Writes every entry in one step: a crash leaves the file with all of
    // them or with none. False when the file could not be saved (reported to
    // SaveFailures; the old content stays).
    bool writeini(const QList<Entry> &entries);
    // True when section/key holds a value (not empty). Writes nothing.
    bool hasValue(const QString &section, const QString &key) const;

private:
    // The file's bytes; false when it exists but cannot be read. A missing
    // file reads as empty.
    bool load(QByteArray &bytes) const;
    // Sets section/key (trimmed names) in the loaded bytes and saves them,
    // unless nothing changes.
    void update(const QByteArray &bytes, Gb18030Codec &codec, const QString &section,
                const QString &key, const QString &value) const;
    bool save(const QByteArray &bytes) const;

    QString m_path;
};
