/*
 * Checks IniFile down to the bytes it leaves on disk: the tests put known bytes into a temporary
 * folder, read or write through IniFile, then compare the returned text and the file. The two
 * large tables, read_data and write_data, feed short bodies that end in verifyFile, which also
 * compares inode and time to catch a needless rewrite. init makes a new folder before each test
 * and each table row, so nothing passes from one to the next. The later tests cover what a table
 * row cannot hold: sequences of calls, permissions, random bytes, a large file and places that
 * refuse writing.
 */
#include "settings/inifile.h"
#include "unwritablefolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Byte texts below are code page 936 / GB18030, as a Chinese Windows writes them.
const QByteArray PlanSectionGbk = "\xb5\xb1\xc7\xb0\xbc\xc6\xbb\xae"; // 当前计划
const QByteArray PlanNameGbk = "\xb3\xf5\xd2\xbb";                    // 初一
// Null, not just empty: the test bodies ask isNull() to decide whether to create a file, while a
// file of zero bytes is given as an empty but non-null array.
const QByteArray Missing;                                             // no file at all

// A file that cannot be opened reads as an empty array, so a comparison with non-empty bytes still
// fails.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Replaces the whole content, since WriteOnly truncates. A failed QVERIFY in a helper returns from
// the helper alone: the failure is recorded, but the calling test runs on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// What tells an untouched file from one rewritten with the same bytes.
struct Identity
{
    // Changes when a new file is renamed over the old one, even if the bytes are equal.
    ino_t inode = 0;
    // Changes when the file is rewritten in place, which keeps the inode.
    QDateTime modified;
    bool operator==(const Identity &) const = default;
};

// A file that cannot be examined gives the default Identity, inode 0 and an invalid time, so two
// looks at a missing file compare equal.
Identity identityOf(const QString &path)
{
    struct stat info
    {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_ino, QFileInfo(path).lastModified()};
}

// Puts the file's time in the past, so a rewrite would show.
void age(const QString &path)
{
    // ReadWrite opens the file without truncating it, and setFileTime needs an open file.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Without an old date, a rewrite just after writeBytes could fall within the same clock step
    // of the file system and leave an equal time.
    QVERIFY(file.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(8, 0)),
                             QFileDevice::FileModificationTime));
}

// The same seed gives the same bytes on each run, so a failure can be repeated.
QByteArray garbage(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    // bounded(256) yields 0 to 255, so NUL, CR, LF, brackets and bytes invalid in GB18030 can all
    // turn up. The loop must fill each byte, because the array starts uninitialized.
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

} // namespace

// Qt Test runs the private slots in the order declared and pairs a test with the slot of the same
// name plus "_data", which supplies its rows.
class TestIniFile final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void read_data();
    void read();
    void write_data();
    void write();
    void roundTrip_data();
    void roundTrip();
    void startUpFillsMissingSectionInReadOrder();
    void lineEnds_data();
    void lineEnds();
    void severalKeysInOneWrite();
    void everyReadAsksTheFile();
    void keepsPermissions();
    void binaryGarbageKeptByteForByte();
    void largeFile();
    void unwritablePlace_data();
    void unwritablePlace();
    void unwritableFolderKeepsFile();

private:
    QString iniPath() const { return m_dir->filePath(QStringLiteral("bell.ini")); }
    // Only the settings file is left in the folder: no temporary file stays.
    void verifyFolderHoldsOnlyTheFile() const;
    // Compares the file with what it should hold; when the bytes are the same
    // as before, the file must not have been rewritten at all.
    void verifyFile(const QByteArray &before, const Identity &identity,
                    const QByteArray &expected) const;

    // Held by pointer so that init can replace it; destroying the old object removes its folder
    // with whatever a test left there.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The new folder is created before the assignment destroys the previous one, so the two never
// share a path.
void TestIniFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestIniFile::verifyFolderHoldsOnlyTheFile() const
{
    // Hidden is needed to see leftovers whose names begin with a dot; without it such a temporary
    // file would go unnoticed.
    const QStringList entries =
        QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY2(entries.size() <= 1, qPrintable(entries.join(u' ')));
}

void TestIniFile::verifyFile(const QByteArray &before, const Identity &identity,
                             const QByteArray &expected) const
{
    if (expected.isNull()) {
        QVERIFY(!QFile::exists(iniPath()));
        return;
    }
    // The content is compared first, so the identity check below runs on a file already known to
    // hold the right bytes.
    QCOMPARE(readBytes(iniPath()), expected);
    // Equal bytes must come with the same inode and the same time: for "[s]\r\nk=v\r\n" before and
    // after, the date set by age must still be there.
    if (expected == before)
        QVERIFY2(identityOf(iniPath()) == identity, "an unchanged file was rewritten");
    verifyFolderHoldsOnlyTheFile();
}

// Each row gives the file before, the arguments of readini, the text it should return and the file
// afterwards. The last column matters because a read can write: a missing key is added with its
// default.
void TestIniFile::read_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QByteArray>("fileAfter");

    const QString s = QStringLiteral("s");
    const QString k = QStringLiteral("k");
    const QString none;
    // Covers the common case of section "s", key "k" and no default; rows that need other names or
    // a default call newRow themselves.
    auto row = [&](const char *name, const QByteArray &file, const QString &expected,
                   const QByteArray &after) {
        QTest::newRow(name) << file << s << k << none << expected << after;
    };

    // Matching sections and keys.
    row("plain", "[s]\r\nk=v\r\n", "v", "[s]\r\nk=v\r\n");
    QTest::newRow("names ignore case")
        << QByteArray("[Cs]\r\nColSej=1\r\n") << "cS"
        << "COLSEJ" << none << "1" << QByteArray("[Cs]\r\nColSej=1\r\n");
    // The header holds the full-width capital as two bytes and the caller asks with the small
    // letter, so case must be folded on decoded characters, not on bytes or ASCII letters.
    QTest::newRow("full-width letters ignore case")
        << QByteArray("[\xa3\xc1]\r\nk=1\r\n") << QStringLiteral("ａ") << k << none << "1"
        << QByteArray("[\xa3\xc1]\r\nk=1\r\n");
    QTest::newRow("names trimmed by caller")
        << QByteArray("[s]\r\nk=1\r\n") << " s\t"
        << " k " << none << "1" << QByteArray("[s]\r\nk=1\r\n");
    // The blanks at both ends of the value go, the one inside "a b" stays, and the file keeps all
    // of them.
    row("blanks around header, key and value", "  [ s ]  \r\n \t k \t=\t  a b  \r\n", "a b",
        "  [ s ]  \r\n \t k \t=\t  a b  \r\n");
    row("text after the header", "[s] ;x\r\nk=1\r\n", "1", "[s] ;x\r\nk=1\r\n");
    // The second byte of this character is 0x5D, the code of "]". A plain byte search for the
    // bracket would end the section name in the middle of the character.
    QTest::newRow("header with ] as trail byte")
        << QByteArray("[\x81\x5d]\r\nk=1\r\n") << QStringLiteral("乚") << k << none << "1"
        << QByteArray("[\x81\x5d]\r\nk=1\r\n");
    QTest::newRow("Chinese section and value")
        << QByteArray("[" + PlanSectionGbk + "]\r\nname=" + PlanNameGbk + "\r\n")
        << QStringLiteral("当前计划") << QStringLiteral("name") << none << QStringLiteral("初一")
        << QByteArray("[" + PlanSectionGbk + "]\r\nname=" + PlanNameGbk + "\r\n");
    // The line is split at its first "=", so later ones belong to the value.
    row("value holding =", "[s]\r\nk=a=b\r\n", "a=b", "[s]\r\nk=a=b\r\n");
    row("first of two keys", "[s]\r\nk=1\r\nk=2\r\n", "1", "[s]\r\nk=1\r\nk=2\r\n");
    row("LF line ends", "[s]\nk=1\n", "1", "[s]\nk=1\n");
    row("last line without line end", "[s]\r\nk=1", "1", "[s]\r\nk=1");
    // Both sections hold the key bell3; the search must not stop at the "1" under [bell].
    QTest::newRow("bell3 of bell and of music")
        << QByteArray("[bell]\r\nbell3=1\r\n[music]\r\nbell3=music\\3.wav\r\n") << "music"
        << "BELL3" << none << "music\\3.wav"
        << QByteArray("[bell]\r\nbell3=1\r\n[music]\r\nbell3=music\\3.wav\r\n");

    // Quotes: one enclosing pair of the same mark goes.
    row("double quotes", "[s]\r\nk=\"a b\"\r\n", "a b", "[s]\r\nk=\"a b\"\r\n");
    row("single quotes", "[s]\r\nk='x'\r\n", "x", "[s]\r\nk='x'\r\n");
    row("blanks inside quotes kept", "[s]\r\nk=\" x \"\r\n", " x ", "[s]\r\nk=\" x \"\r\n");
    // Two marks stand on each side and one pair goes, which leaves the value \"x\" with its inner
    // marks.
    row("only one pair", "[s]\r\nk=\"\"x\"\"\r\n", "\"x\"", "[s]\r\nk=\"\"x\"\"\r\n");
    row("different marks stay", "[s]\r\nk=\"x'\r\n", "\"x'", "[s]\r\nk=\"x'\r\n");
    // A single mark is both first and last character of the value, yet it is no pair and must not
    // be removed.
    row("lone quote stays", "[s]\r\nk=\"\r\n", "\"", "[s]\r\nk=\"\r\n");
    row("inner quotes stay", "[s]\r\nk=a\"b\"\r\n", "a\"b\"", "[s]\r\nk=a\"b\"\r\n");

    // 143 bytes at most, never part of a character.
    row("150 bytes cut to 143", "[s]\r\nk=" + QByteArray(150, 'x') + "\r\n", QString(143, u'x'),
        "[s]\r\nk=" + QByteArray(150, 'x') + "\r\n");
    row("143 bytes whole", "[s]\r\nk=" + QByteArray(143, 'x') + "\r\n", QString(143, u'x'),
        "[s]\r\nk=" + QByteArray(143, 'x') + "\r\n");
    // A cut at 143 bytes would fall inside the 72nd character, so 71 characters, 142 bytes, are
    // returned.
    const QByteArray chinese = QByteArray("\xd6\xd0").repeated(72); // 中 x 72: 144 bytes
    row("double-byte character never split", "[s]\r\nk=" + chinese + "\r\n",
        QStringLiteral("中").repeated(71), "[s]\r\nk=" + chinese + "\r\n");
    // 140 letters and one four-byte character make 144 bytes. The whole character is dropped,
    // leaving 140 bytes, not 143 with a broken end.
    const QByteArray fourByte = QByteArray(140, 'a') + "\x94\x39\xfc\x36"; // 😀
    row("four-byte character never split", "[s]\r\nk=" + fourByte + "\r\n", QString(140, u'a'),
        "[s]\r\nk=" + fourByte + "\r\n");
    // One letter fewer gives 139 + 4 = 143 bytes, exactly the limit, so the character stays.
    row("four-byte character that fits", "[s]\r\nk=" + fourByte.mid(1) + "\r\n",
        QString(139, u'a') + QStringLiteral("😀"), "[s]\r\nk=" + fourByte.mid(1) + "\r\n");
    // Cutting first would lose the closing mark and return the opening mark with 142 letters.
    row("quotes removed before cutting", "[s]\r\nk=\"" + QByteArray(150, 'x') + "\"\r\n",
        QString(143, u'x'), "[s]\r\nk=\"" + QByteArray(150, 'x') + "\"\r\n");

    // Odd bytes.
    row("NUL ends the value", QByteArray("[s]\r\nk=ab\0cd\r\n", 13), "ab",
        QByteArray("[s]\r\nk=ab\0cd\r\n", 13));
    // The explicit length of 11 keeps the bytes after the NUL, which a plain C string would lose.
    // The value reads as empty, but the line is left as it is, unlike the empty quotes below,
    // which are rewritten.
    row("NUL first: empty, but not missing", QByteArray("[s]\r\nk=\0x\r\n", 11), "",
        QByteArray("[s]\r\nk=\0x\r\n", 11));
    // The literal is split after \xff because a hex escape takes in all hex digits that follow,
    // and "b" is one. The bad byte reads as U+FFFD but stays unchanged in the file.
    row("invalid byte",
        "[s]\r\nk=a\xff"
        "b\r\n",
        QStringLiteral("a\uFFFDb"),
        "[s]\r\nk=a\xff"
        "b\r\n");
    row("code page 936 euro sign", "[s]\r\nk=\x80\r\n", QStringLiteral("€"), "[s]\r\nk=\x80\r\n");

    // Missing or empty: the default is written back.
    row("empty value", "[s]\r\nk=\r\n", "", "[s]\r\nk=\r\n");
    // With an empty default there is nothing to change here, so the blanks stay and the file is
    // not rewritten.
    row("blank value", "[s]\r\nk=  \r\n", "", "[s]\r\nk=  \r\n");
    // Empty quotes count as an empty value, so the default is written back. The default is empty
    // too, yet the line differs and becomes "k=".
    row("empty quotes", "[s]\r\nk=\"\"\r\n", "", "[s]\r\nk=\r\n");
    row("line without = is an empty key", "[s]\r\nk\r\n", "", "[s]\r\nk\r\n");
    // The new line follows the last line that is not blank, here the comment, so the blank line
    // still separates the two sections.
    row("missing key goes after the section's last line",
        "[s]\r\na=1\r\n; note\r\n\r\n[t]\r\nk=2\r\n", "",
        "[s]\r\na=1\r\n; note\r\nk=\r\n\r\n[t]\r\nk=2\r\n");
    row("longer key is another key", "[s]\r\nkey=1\r\n", "", "[s]\r\nkey=1\r\nk=\r\n");
    row("comment is no key", "[s]\r\n;k=1\r\n", "", "[s]\r\n;k=1\r\nk=\r\n");
    row("key before any section", "k=1\r\n[s]\r\n", "", "k=1\r\n[s]\r\nk=\r\n");
    // Only the first section of a name is searched: k=2 under the second [s] is not found, and the
    // key is added to the first one.
    row("key of a later duplicate section", "[s]\r\na=1\r\n[s]\r\nk=2\r\n", "",
        "[s]\r\na=1\r\nk=\r\n[s]\r\nk=2\r\n");
    row("missing section goes at the end", "[t]\r\nk=2\r\n", "", "[t]\r\nk=2\r\n[s]\r\nk=\r\n");
    // The last line first gets the line end it lacks; otherwise the new header would be glued to
    // "k=2".
    row("missing section, no final line end", "[t]\r\nk=2", "", "[t]\r\nk=2\r\n[s]\r\nk=\r\n");
    row("section header is the last line", "[t]\r\n[s]", "", "[t]\r\n[s]\r\nk=\r\n");
    row("LF file gets LF lines", "[s]\na=1\n", "", "[s]\na=1\nk=\n");
    // With no line in the file to copy a line end from, CR LF is used; the LF row above shows the
    // other case.
    row("empty file", "", "", "[s]\r\nk=\r\n");
    row("missing file", Missing, "", "[s]\r\nk=\r\n");
    // The key exists but is empty, so the default is both returned and stored.
    QTest::newRow("default written back") << QByteArray("[s]\r\nk=\r\n") << s << k << "d1"
                                          << "d1" << QByteArray("[s]\r\nk=d1\r\n");
    // Such a name cannot stand on one line of the file, so the read answers empty and adds
    // nothing.
    QTest::newRow("line break in key name") << QByteArray("[s]\r\nk=1\r\n") << s << "k\r\nx" << none
                                            << "" << QByteArray("[s]\r\nk=1\r\n");
}

void TestIniFile::read()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, defaultValue);
    QFETCH(QString, expected);
    QFETCH(QByteArray, fileAfter);

    // A null array leaves the folder empty, so readini meets a missing file.
    if (!file.isNull()) {
        writeBytes(iniPath(), file);
        age(iniPath());
    }
    // Taken after ageing and before the first call to IniFile, so that a change made by the read
    // shows up against it.
    const Identity identity = identityOf(iniPath());
    IniFile ini(iniPath());
    // The read must come before verifyFile, since it may itself fill in a default.
    QCOMPARE(ini.readini(section, key, defaultValue), expected);
    verifyFile(file, identity, fileAfter);
}

// Each row gives the file before, the arguments of writeini and the exact bytes afterwards. Rows
// whose bytes stay equal also check, through verifyFile, that no rewrite took place.
void TestIniFile::write_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("fileAfter");

    const QString s = QStringLiteral("s");
    const QString k = QStringLiteral("k");
    auto row = [&](const char *name, const QByteArray &file, const QString &value,
                   const QByteArray &after) {
        QTest::newRow(name) << file << s << k << value << after;
    };

    // The changed line is written anew as "k=2" without its old blanks, while the bytes that are
    // not valid text and the k under [t] stay as they were.
    row("replace in place, every other line kept",
        "; head\r\n\r\n[s]\r\n  k = 1  \r\n\xff\xfe odd\r\n[t]\r\nk=1\r\n", "2",
        "; head\r\n\r\n[s]\r\nk=2\r\n\xff\xfe odd\r\n[t]\r\nk=1\r\n");
    row("replace keeps LF", "[s]\nk=1\nx=2\n", "2", "[s]\nk=2\nx=2\n");
    // Replacing a line does not add a line end that was not there.
    row("replace the last line without line end", "[s]\r\nk=1", "2", "[s]\r\nk=2");
    row("replace a line without =", "[s]\r\nk\r\n", "2", "[s]\r\nk=2\r\n");
    row("replace in the first of two sections", "[S]\r\nk=1\r\n[s]\r\nk=1\r\n", "2",
        "[S]\r\nk=2\r\n[s]\r\nk=1\r\n");
    // The stored value already reads as "1", so neither the blanks nor the capital K is tidied up.
    row("same value: untouched", "[s]\r\n K = 1 \r\n", "1", "[s]\r\n K = 1 \r\n");
    // Reading would strip the marks and give 1, which differs from the text passed in. The line to
    // be written equals the existing one, though, so the file stays.
    row("same quoted value: untouched", "[s]\r\nk=\"1\"\r\n", "\"1\"", "[s]\r\nk=\"1\"\r\n");
    // Here too the values differ, since reading trims the blank, but the resulting line is the
    // same.
    row("same line: untouched", "[s]\r\nk= 1\r\n", " 1", "[s]\r\nk= 1\r\n");
    row("new key after the section's last line", "[s]\r\na=1\r\n; c\r\n\r\n[t]\r\n", "v",
        "[s]\r\na=1\r\n; c\r\nk=v\r\n\r\n[t]\r\n");
    row("new key in an empty section", "[s]\r\n[t]\r\n", "v", "[s]\r\nk=v\r\n[t]\r\n");
    row("new key after a last line without line end", "[s]\r\na=1", "v", "[s]\r\na=1\r\nk=v\r\n");
    // A new section goes to the very end, after the trailing blank line, whereas a new key goes
    // before such lines.
    row("new section at the end", "[t]\r\nb=2\r\n\r\n", "v", "[t]\r\nb=2\r\n\r\n[s]\r\nk=v\r\n");
    // The length of 5 is given because the bytes begin with NUL. The last byte is no line end, so
    // CR LF is put before the header.
    row("new section after odd last bytes", QByteArray("\0\x81\r\n\xff", 5), "v",
        QByteArray("\0\x81\r\n\xff", 5) + "\r\n[s]\r\nk=v\r\n");
    row("new file", Missing, "v", "[s]\r\nk=v\r\n");
    // Nothing is trimmed or quoted on writing; blanks and marks at the ends are dropped later, by
    // the read.
    row("value written as given", "[s]\r\n", " \"v\" ", "[s]\r\nk= \"v\" \r\n");
    row("empty value", "[s]\r\nk=1\r\n", "", "[s]\r\nk=\r\n");
    // Only the text before the first line break is stored. Without this rule, a value could add a
    // section or a key of its own.
    row("line break ends the value", "[s]\r\nk=1\r\n", "a\r\n[x]\r\ny=1", "[s]\r\nk=a\r\n");
    row("LF ends the value", "[s]\r\n", "a\nb", "[s]\r\nk=a\r\n");
    row("NUL ends the value", "[s]\r\n", QStringLiteral("a") + QChar(0) + "b", "[s]\r\nk=a\r\n");
    // A value is cut at a line break, but a name holding one makes the whole write a no-op.
    QTest::newRow("line break in section name")
        << QByteArray("[s]\r\n") << "s\n[x]" << k << "v" << QByteArray("[s]\r\n");
    // A CR at the end is not trimmed away like a blank or tab; the write is refused.
    QTest::newRow("line break in key name") << QByteArray("[s]\r\n") << s << "k\r"
                                            << "v" << QByteArray("[s]\r\n");
    QTest::newRow("names trimmed") << Missing << " s "
                                   << "\tk "
                                   << "v" << QByteArray("[s]\r\nk=v\r\n");
    // A replaced line takes the key as the caller spells it, whereas the section header in the
    // next row keeps the spelling of the file.
    QTest::newRow("caller's spelling of the key") << QByteArray("[s]\r\nKEY=1\r\n") << s << "key"
                                                  << "2" << QByteArray("[s]\r\nkey=2\r\n");
    QTest::newRow("section matched without regard to case")
        << QByteArray("[CS]\r\nmin=0\r\n") << "cs"
        << "min"
        << "1" << QByteArray("[CS]\r\nmin=1\r\n");
    // An empty name is still a name: the line starts with "=", and the section in the next row
    // becomes "[]".
    QTest::newRow("empty key name") << QByteArray("[s]\r\n") << s << ""
                                    << "v" << QByteArray("[s]\r\n=v\r\n");
    QTest::newRow("empty section name") << Missing << "" << k << "v" << QByteArray("[]\r\nk=v\r\n");
    QTest::newRow("Chinese plan name in code page 936")
        << QByteArray("[" + PlanSectionGbk + "]\r\nname=\r\n") << QStringLiteral("当前计划")
        << "name" << QStringLiteral("初一")
        << QByteArray("[" + PlanSectionGbk + "]\r\nname=" + PlanNameGbk + "\r\n");
    QTest::newRow("new Chinese section")
        << QByteArray("[cs]\r\n") << QStringLiteral("当前计划") << "name" << QStringLiteral("初一")
        << QByteArray("[cs]\r\n[" + PlanSectionGbk + "]\r\nname=" + PlanNameGbk + "\r\n");
}

void TestIniFile::write()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, fileAfter);

    if (!file.isNull()) {
        writeBytes(iniPath(), file);
        age(iniPath());
    }
    const Identity identity = identityOf(iniPath());
    // The IniFile is gone at the end of this statement, so the check sees what it left on disk.
    IniFile(iniPath()).writeini(section, key, value);
    verifyFile(file, identity, fileAfter);
}

// Rows where the two columns differ show what is lost: the write stores blanks and quotes as
// given, and the read removes them.
void TestIniFile::roundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Chinese") << QStringLiteral("初一计划") << QStringLiteral("初一计划");
    QTest::newRow("four-byte characters") << QStringLiteral("😀中é") << QStringLiteral("😀中é");
    QTest::newRow("path") << QStringLiteral("D:\\铃声\\上课铃.wav")
                          << QStringLiteral("D:\\铃声\\上课铃.wav");
    QTest::newRow("blanks trimmed on reading") << "  x y  "
                                               << "x y";
    QTest::newRow("quotes dropped on reading") << "'q'"
                                               << "q";
    // 100 characters of two bytes are 200 bytes on disk; the read returns the 71 that fit into 143
    // bytes.
    QTest::newRow("long Chinese cut on reading")
        << QStringLiteral("铃").repeated(100) << QStringLiteral("铃").repeated(71);
    // Half of a surrogate pair has no character to encode, so it is stored as a question mark.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "a"
                                    << "?a";
}

void TestIniFile::roundTrip()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);

    IniFile ini(iniPath());
    ini.writeini(QStringLiteral("music"), QStringLiteral("bell1"), value);
    QCOMPARE(ini.readini(QStringLiteral("music"), QStringLiteral("bell1")), expected);
    // A fresh object with other capitals proves that the value comes from the file and not from
    // the first object.
    QCOMPARE(IniFile(iniPath()).readini(QStringLiteral("MUSIC"), QStringLiteral("Bell1")),
             expected);
}

// The start-up reads the general options in a fixed order and writes "0" to
// the flags that are not "1"; a missing section then fills in that order.
void TestIniFile::startUpFillsMissingSectionInReadOrder()
{
    writeBytes(iniPath(), "[bell]\r\nbell1=1\r\n");
    IniFile ini(iniPath());
    const QString cs = QStringLiteral("cs");
    // For a missing flag the read first adds an empty line, for example "colsej=", and the write
    // then turns that line into "colsej=0". The order of the keys is therefore set by the reads.
    for (const char *flag : {"colsej", "zdir", "sequence"}) {
        if (ini.readini(cs, QString::fromLatin1(flag)) != u"1")
            ini.writeini(cs, QString::fromLatin1(flag), QStringLiteral("0"));
    }
    ini.readini(cs, QStringLiteral("auto"));
    ini.readini(cs, QStringLiteral("csound"));
    // An empty text converts to 0, which is not 1, so "0" is written.
    if (ini.readini(cs, QStringLiteral("min")).toInt() != 1)
        ini.writeini(cs, QStringLiteral("min"), QStringLiteral("0"));
    ini.readini(cs, QStringLiteral("volumecon"));

    // auto, csound and volumecon were only read, so they keep the empty default.
    QCOMPARE(readBytes(iniPath()), QByteArray("[bell]\r\nbell1=1\r\n[cs]\r\ncolsej=0\r\nzdir=0\r\n"
                                              "sequence=0\r\nauto=\r\ncsound=\r\nmin=0\r\n"
                                              "volumecon=\r\n"));
}

// Every line end reads as Windows reads it: CR LF, LF, a lone CR, or a mix.
// The start-up's reads then find the values instead of appending empty
// duplicates of the keys, and a changed key keeps the file's own line ends.
void TestIniFile::lineEnds_data()
{
    QTest::addColumn<QByteArray>("eol1");
    QTest::addColumn<QByteArray>("eol2");
    QTest::addColumn<QByteArray>("eol3");

    QTest::newRow("CR LF") << QByteArray("\r\n") << QByteArray("\r\n") << QByteArray("\r\n");
    QTest::newRow("LF") << QByteArray("\n") << QByteArray("\n") << QByteArray("\n");
    QTest::newRow("CR") << QByteArray("\r") << QByteArray("\r") << QByteArray("\r");
    QTest::newRow("mixed") << QByteArray("\r") << QByteArray("\n") << QByteArray("\r\n");
}

void TestIniFile::lineEnds()
{
    QFETCH(QByteArray, eol1);
    QFETCH(QByteArray, eol2);
    QFETCH(QByteArray, eol3);
    // eol1 is the first line end in the file and is used again after the second header; in the
    // mixed row the lines end in CR, LF, CR LF, CR, LF.
    const QByteArray file = "[cs]" + eol1 + "colsej=1" + eol2 + "min= 1 " + eol3 + "[" +
                            PlanSectionGbk + "]" + eol1 + "name=" + PlanNameGbk + eol2;
    writeBytes(iniPath(), file);
    IniFile ini(iniPath());
    QCOMPARE(ini.readini(QStringLiteral("cs"), QStringLiteral("colsej")), QStringLiteral("1"));
    QCOMPARE(ini.readini(QStringLiteral("CS"), QStringLiteral("min")), QStringLiteral("1"));
    QCOMPARE(ini.readini(QStringLiteral("当前计划"), QStringLiteral("name")),
             QStringLiteral("初一"));
    QCOMPARE(readBytes(iniPath()), file); // nothing was missing: nothing written

    ini.writeini(QStringLiteral("cs"), QStringLiteral("min"), QStringLiteral("0"));
    QByteArray expected = file;
    // The pattern includes the blank after the 1 because the whole line is replaced, but not its
    // line end, which must survive.
    expected.replace("min= 1 ", "min=0");
    QCOMPARE(readBytes(iniPath()), expected);
    // The first read adds the missing key; the second must find it, which the count of one below
    // confirms.
    QCOMPARE(ini.readini(QStringLiteral("cs"), QStringLiteral("zdir")), QString());
    QCOMPARE(ini.readini(QStringLiteral("cs"), QStringLiteral("zdir")), QString());
    const QByteArray after = readBytes(iniPath());
    QCOMPARE(after.count("zdir="), 1);
    QCOMPARE(after.count("colsej="), 1);
    // The added line ends like the first line of the file: in the mixed row this is "min=0", CR
    // LF, "zdir=", CR, then the next header.
    QVERIFY(after.contains("min=0" + eol3 + "zdir=" + eol1 + "["));
}

void TestIniFile::severalKeysInOneWrite()
{
    writeBytes(iniPath(), "[cs]\r\nmin=0\r\n");
    IniFile ini(iniPath());
    // Unlike readini, hasValue must not create the missing section, so it can be asked without
    // changing the file.
    QVERIFY(!ini.hasValue(QStringLiteral("bellname"), QStringLiteral("bellname1")));
    const QByteArray before = readBytes(iniPath());
    QCOMPARE(before, QByteArray("[cs]\r\nmin=0\r\n")); // hasValue writes nothing
    const Identity identity = identityOf(iniPath());
    // One call mixes two sections that do not exist with a key that does. The new sections are
    // appended in the order given, and min is replaced where it stands.
    ini.writeini({{QStringLiteral("bellname"), QStringLiteral("bellname1"), QStringLiteral("上课")},
                  {QStringLiteral("music"), QStringLiteral("bell1"), QStringLiteral("music/a.wav")},
                  {QStringLiteral("cs"), QStringLiteral("min"), QStringLiteral("1")}});
    QVERIFY(identityOf(iniPath()).inode != identity.inode); // one rename of a new file
    QCOMPARE(readBytes(iniPath()), QByteArray("[cs]\r\nmin=1\r\n[bellname]\r\nbellname1=\xc9\xcf"
                                              "\xbf\xce\r\n[music]\r\nbell1=music/a.wav\r\n"));
    QVERIFY(ini.hasValue(QStringLiteral("BELLNAME"), QStringLiteral("bellname1")));
}

void TestIniFile::everyReadAsksTheFile()
{
    writeBytes(iniPath(), "[cs]\r\nmin=0\r\n");
    IniFile ini(iniPath());
    QCOMPARE(ini.readini(QStringLiteral("cs"), QStringLiteral("min")), QStringLiteral("0"));
    // Changes the file behind the object's back; a value kept in memory from the first read would
    // still be "0".
    writeBytes(iniPath(), "[cs]\r\nmin=1\r\n");
    QCOMPARE(ini.readini(QStringLiteral("cs"), QStringLiteral("min")), QStringLiteral("1"));
}

void TestIniFile::keepsPermissions()
{
    writeBytes(iniPath(), "[cs]\r\nmin=0\r\n");
    // Owner may read and write, group may read. A write replaces the file with a new one, so these
    // rights have to be carried over.
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(iniPath(), permissions));
    IniFile(iniPath()).writeini(QStringLiteral("cs"), QStringLiteral("min"), QStringLiteral("1"));
    QCOMPARE(readBytes(iniPath()), QByteArray("[cs]\r\nmin=1\r\n"));
    // Qt also reports the rights of the current user in the User flags. They were not part of what
    // was set, so they are masked out.
    QCOMPARE(QFile::permissions(iniPath()) & ~(QFile::ReadUser | QFile::WriteUser), permissions);
}

void TestIniFile::binaryGarbageKeptByteForByte()
{
    // Different seeds make the two blocks differ, so mixing them up would be noticed.
    const QByteArray head = garbage(64 * 1024, 7);
    const QByteArray tail = garbage(64 * 1024, 8);
    // The CR LF before the header puts it at the start of a line whatever byte the random block
    // ends with.
    writeBytes(iniPath(), head + "\r\n[cs]\r\nmin=1\r\n" + tail);
    IniFile ini(iniPath());

    QCOMPARE(ini.readini(QStringLiteral("cs"), QStringLiteral("min")), QStringLiteral("1"));
    ini.writeini(QStringLiteral("cs"), QStringLiteral("min"), QStringLiteral("0"));
    QCOMPARE(readBytes(iniPath()), head + "\r\n[cs]\r\nmin=0\r\n" + tail);

    // Now the random bytes stand alone, and the read has to append a section to them.
    writeBytes(iniPath(), head);
    QCOMPARE(ini.readini(QStringLiteral("nowhere"), QStringLiteral("k")), QString());
    const QByteArray after = readBytes(iniPath());
    QVERIFY(after.startsWith(head));
    // The appended part is not compared exactly, since its line ends depend on those found in the
    // random bytes.
    QVERIFY(after.sliced(head.size()).contains("[nowhere]"));
    // If the header had been glued to the last random line, this read would not find it and would
    // append a second one.
    QCOMPARE(ini.readini(QStringLiteral("nowhere"), QStringLiteral("k")), QString());
    QCOMPARE(readBytes(iniPath()), after);
}

// A 10 MB file: the key at its end is found, and a write keeps the rest.
void TestIniFile::largeFile()
{
    QByteArray bytes;
    // The loop stops at the first section that passes 10 MB. A section takes about 8.8 KB, so 11
    // MB is enough room without growing the array.
    bytes.reserve(11 * 1024 * 1024);
    for (int section = 0; bytes.size() < 10 * 1024 * 1024; ++section) {
        bytes += "[section" + QByteArray::number(section) + "]\r\n";
        for (int key = 0; key < 100; ++key)
            bytes += "key" + QByteArray::number(key) + "=" + QByteArray(80, 'v') + "\r\n";
    }
    const QByteArray original = bytes + "[cs]\r\nmin=1\r\n";
    writeBytes(iniPath(), original);
    IniFile ini(iniPath());

    QCOMPARE(ini.readini(QStringLiteral("cs"), QStringLiteral("min")), QStringLiteral("1"));
    // [cs] is the last section, so the new key must be the last line and everything before it must
    // be unchanged.
    ini.writeini(QStringLiteral("cs"), QStringLiteral("zdir"), QStringLiteral("0"));
    QCOMPARE(readBytes(iniPath()), original + "zdir=0\r\n");
    // Looks up the last key of the first section, with other capitals, after the rewrite.
    QCOMPARE(ini.readini(QStringLiteral("SECTION0"), QStringLiteral("KEY99")), QString(80, u'v'));
}

// The first row uses a plain file as if it were a folder, the second a folder that does not exist,
// and the third names an existing folder as the settings file itself.
void TestIniFile::unwritablePlace_data()
{
    QTest::addColumn<QString>("place");
    QTest::newRow("folder is a file") << "file/bell.ini";
    QTest::newRow("folder is missing") << "missing/bell.ini";
    QTest::newRow("the path is a folder") << "folder";
}

// Nothing can be written there: reads answer empty (or the default), writes
// change nothing, and nothing is left behind.
void TestIniFile::unwritablePlace()
{
    QFETCH(QString, place);
    writeBytes(m_dir->filePath(QStringLiteral("file")), "[cs]\r\nmin=1\r\n");
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    // Listed after the setup and before IniFile is used, so a created "missing" folder or a
    // temporary file would show up as a difference.
    const QStringList before = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden);

    IniFile ini(m_dir->filePath(place));
    QCOMPARE(ini.readini(QStringLiteral("cs"), QStringLiteral("min")), QString());
    // The default is returned even though it could not be stored.
    QCOMPARE(ini.readini(QStringLiteral("cs"), QStringLiteral("min"), QStringLiteral("0")),
             QStringLiteral("0"));
    ini.writeini(QStringLiteral("cs"), QStringLiteral("min"), QStringLiteral("1"));

    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden), before);
    // The listing above does not look inside the folder, so this is checked apart.
    QVERIFY(QDir(m_dir->filePath(QStringLiteral("folder"))).isEmpty());
    QCOMPARE(readBytes(m_dir->filePath(QStringLiteral("file"))), QByteArray("[cs]\r\nmin=1\r\n"));
}

void TestIniFile::unwritableFolderKeepsFile()
{
    const QByteArray original = "[cs]\r\nmin=1\r\n";
    writeBytes(iniPath(), original);
    // The file has to be written before the folder is locked; the lock object stays in scope to
    // the end of the test.
    UnwritableFolder lock(m_dir->path());
    if (!lock.isActive())
        QSKIP("this file system cannot make a folder unwritable");
    IniFile ini(iniPath());

    QCOMPARE(ini.readini(QStringLiteral("cs"), QStringLiteral("min")), QStringLiteral("1"));
    // Adding the missing key fails, and the caller just gets the empty default.
    QCOMPARE(ini.readini(QStringLiteral("cs"), QStringLiteral("zdir")), QString());
    ini.writeini(QStringLiteral("cs"), QStringLiteral("min"), QStringLiteral("0"));
    // The lost write must not show up in the answer: the object reports what the file holds, not
    // what it was asked to store.
    QCOMPARE(ini.readini(QStringLiteral("cs"), QStringLiteral("min")), QStringLiteral("1"));
    QCOMPARE(readBytes(iniPath()), original);
    verifyFolderHoldsOnlyTheFile();
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
