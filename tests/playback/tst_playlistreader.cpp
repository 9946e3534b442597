// Reading the playlists the player opens, from real files.
#include "playback/playermedia.h"
#include "playback/playlistreader.h"
#include "targettree.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Qt Test runs each slot whose name ends in _data first, to fill a table, then runs its partner
// once per row. The type in QFETCH has to be the one given to addColumn, or the test aborts.
class TestPlaylistReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsEntries_data();
    void readsEntries();
    void recognisesPlaylists_data();
    void recognisesPlaylists();
    void missingPlaylistHasNoEntries();
    void oddEntries_data();
    void oddEntries();
    void namesInGbkOnDisk_data();
    void namesInGbkOnDisk();
};

// Entries are file names: ":" is no Qt resource, and a trailing blank belongs
// to the name unless only the name without it exists (a Windows playlist).
void TestPlaylistReader::oddEntries_data()
{
    QTest::addColumn<QStringList>("files"); // made in the playlist's folder
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("entry"); // relative to the playlist's folder

    // The same entry is expected here and in the next row, so a name with a leading colon is
    // joined to the folder whether or not the file exists.
    QTest::newRow("colon first, file there")
        << QStringList{":x.wav"} << QByteArray(":x.wav") << ":x.wav";
    QTest::newRow("colon first, nothing there")
        << QStringList{} << QByteArray(":x.wav") << ":x.wav";
    QTest::newRow("resource-like path")
        << QStringList{} << QByteArray(":/bells/a.wav") << ":/bells/a.wav";
    QTest::newRow("trailing blank, that name there")
        << QStringList{"x.wav "} << QByteArray("x.wav ") << "x.wav ";
    QTest::newRow("trailing blank, both there")
        << QStringList{"x.wav ", "x.wav"} << QByteArray("x.wav ") << "x.wav ";
    // Two blanks end the line and only x.wav exists, so both are cut. In the rows above, a file
    // named with the blank wins even when x.wav is there too.
    QTest::newRow("trailing blank, only the name without it")
        << QStringList{"x.wav"} << QByteArray("x.wav  ") << "x.wav";
    // With no file to decide by, the blank stays, since the name as written is what the entry
    // reports.
    QTest::newRow("trailing blank, nothing there")
        << QStringList{} << QByteArray("x.wav ") << "x.wav ";
    QTest::newRow("leading blanks dropped")
        << QStringList{"x.wav"} << QByteArray("\t  x.wav") << "x.wav";
    QTest::newRow("blank inside kept")
        << QStringList{"a b.wav"} << QByteArray("a b.wav") << "a b.wav";
}

void TestPlaylistReader::oddEntries()
{
    QFETCH(QStringList, files);
    QFETCH(QByteArray, line);
    QFETCH(QString, entry);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString &name : std::as_const(files)) {
        // The path is joined by hand because QDir::filePath takes a name with a leading colon as
        // absolute and would return it without the folder. The expected value below is joined in
        // the same way.
        QFile made(dir.path() + QLatin1Char('/') + name);
        QVERIFY(made.open(QIODevice::WriteOnly));
    }
    QFile playlist(dir.filePath(QStringLiteral("list.m3u")));
    QVERIFY(playlist.open(QIODevice::WriteOnly));
    // The blanks under test end up in front of CR LF, so the reader has to take off the line
    // ending without trimming the name. Closing the file flushes it before it is read.
    playlist.write(line + "\r\n");
    playlist.close();
    // Run from another folder: nothing may resolve against the working folder.
    QVERIFY(QDir::setCurrent(QDir::rootPath()));
    QCOMPARE(PlaylistReader::entries(playlist.fileName()),
             QStringList{dir.path() + QLatin1Char('/') + entry});
}

// A playlist and its music unpacked from a Windows archive: every name is GBK
// bytes on disk. The playlist opens, its entries read as written, and the
// player's address for an entry names the file's real bytes.
void TestPlaylistReader::namesInGbkOnDisk_data()
{
    // Only the encoding of the playlist's text varies. The names on disk are GBK in both rows, so
    // the reader can't take the text's encoding as a sign of how the names are stored.
    QTest::addColumn<bool>("writtenInGb18030");
    QTest::newRow("playlist text in GB18030") << true;
    QTest::newRow("playlist text in UTF-8") << false;
}

void TestPlaylistReader::namesInGbkOnDisk()
{
    QFETCH(bool, writtenInGb18030);
    TargetTree tree;
    QVERIFY(tree.isValid());
    const QString music = tree.gbkFile(QStringLiteral("课间/铃声.wav"));
    // The line has a backslash where the name given to gbkFile has a slash, so the entry equals
    // music only if the separator is converted.
    const QString line = QStringLiteral("课间\\铃声.wav\r\n");
    const QString playlist =
        tree.gbkFile(QStringLiteral("播放列表.m3u"),
                     writtenInGb18030 ? TargetTree::toGb18030(line) : line.toUtf8());

    const QStringList entries = PlaylistReader::entries(playlist);
    // A failed comparison leaves the function, so entries.first() below is not reached with an
    // empty list.
    QCOMPARE(entries, QStringList{music});
    // Folder and file name are encoded separately, as toPercentEncoding would turn the slash
    // between them into %2F. The folder must start with %BF%CE, the GBK bytes of its first
    // character; a UTF-8 name would start with %E8%AF%BE.
    QVERIFY2(PlayerMedia::uriFor(entries.first())
                 .endsWith('/' + TargetTree::toGb18030(QStringLiteral("课间")).toPercentEncoding() +
                           '/' +
                           TargetTree::toGb18030(QStringLiteral("铃声.wav")).toPercentEncoding()),
             PlayerMedia::uriFor(entries.first()));
}

void TestPlaylistReader::readsEntries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("entries"); // "@/" stands for the playlist's folder

    // The two # lines and the empty line give no entry. The blanks before one.wav go, but the two
    // after it stay, because the test makes no file of either name.
    QTest::newRow("m3u: comments, blank lines, CR LF, spaces around")
        << "a.m3u"
        << QByteArray(
               "#EXTM3U\r\n#EXTINF:3,上课\r\n\r\n  one.wav  \r\n#two.wav\r\nsub/three.mp3\r\n")
        << QStringList{"@/one.wav  ", "@/sub/three.mp3"};
    QTest::newRow("m3u: backslashes, parent folder, absolute")
        << "b.m3u" << QByteArray("music\\bells\\ring.wav\n..\\up.wav\n/srv/abs.wav\n")
        << QStringList{"@/music/bells/ring.wav", "@/../up.wav", "/srv/abs.wav"};
    QTest::newRow("m3u: UTF-8 with byte-order mark")
        << "c.m3u" << QByteArray("\xEF\xBB\xBF音乐/上课铃.wav\n")
        << QStringList{"@/音乐/上课铃.wav"};
    // A backslash can be converted only once the text is decoded, since in GBK the byte 0x5C may
    // also be the second half of a character. In these literals a hex escape swallows hex digits
    // that follow it, so a name going on with a digit or a to f would need a split literal.
    QTest::newRow("m3u: GB18030 (GBK) text")
        << "d.m3u" << QByteArray("\xD2\xF4\xC0\xD6\\\xC9\xCF\xBF\xCE\xC1\xE5.wav\r\n")
        << QStringList{"@/音乐/上课铃.wav"};
    // The second and fourth bytes are the ASCII digits 0 and 8, so a decoder that knows only
    // two-byte GBK pairs would not get this one character.
    QTest::newRow("m3u: GB18030 four-byte character")
        << "e.m3u" << QByteArray("\x81\x30\x86\x38.wav\n") << QStringList{"@/\u00C0.wav"};
    QTest::newRow("m3u: URL kept as written")
        << "f.m3u" << QByteArray("http://radio.example/stream.mp3\n")
        << QStringList{"http://radio.example/stream.mp3"};
    QTest::newRow("m3u: empty") << "g.m3u" << QByteArray() << QStringList{};
    QTest::newRow("wax: ASX refs in order, any case and quoting")
        << "h.wax"
        << QByteArray("<ASX VERSION=\"3.0\">\n"
                      "  <ENTRY><REF HREF=\"music\\one.wma\" /></ENTRY>\n"
                      "  <entry><ref href='two.wma'/></entry>\n"
                      "  <Entry><Ref Href=three.wma /></Entry>\n"
                      "</ASX>\n")
        << QStringList{"@/music/one.wma", "@/two.wma", "@/three.wma"};
    // One ref sits in a comment, and entryref and moreinfo have an href too, so neither a plain
    // search for href nor one for "ref" would do. The entity in rock&amp;roll.wma is decoded
    // before the name is used.
    QTest::newRow("wax: comments, entryref, entities and other tags ignored")
        << "i.wax"
        << QByteArray("<asx version=\"3.0\"><title>r&amp;b</title>\n"
                      "<!-- <ref href=\"old.wma\"/> -->\n"
                      "<entryref href=\"other.wax\"/>\n"
                      "<entry><ref href=\"rock&amp;roll.wma\"/><ref href=\"/abs/b.wma\"/></entry>\n"
                      "<entry><moreinfo href=\"http://x\"/></entry></asx>\n")
        << QStringList{"@/rock&roll.wma", "/abs/b.wma"};
    // The ref and entry tags are never closed, so a strict XML parser would report an error, yet
    // the entry has to be found.
    QTest::newRow("wax: GB18030 text, not well-formed")
        << "j.wax" << QByteArray("<asx><entry><ref href=\"\xC9\xCF\xBF\xCE.wma\"><entry>")
        << QStringList{"@/上课.wma"};
}

void TestPlaylistReader::readsEntries()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, entries);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    QStringList expected;
    for (const QString &entry : std::as_const(entries)) {
        QString path = entry;
        // mid(1) drops the @ and keeps its slash. cleanPath folds "@/../up.wav" into a path beside
        // the temporary folder; URLs skip this branch because cleanPath would also shorten their
        // double slash.
        if (path.startsWith("@/"))
            path = QDir::cleanPath(dir.path() + path.mid(1));
        expected.append(path);
    }
    QCOMPARE(PlaylistReader::entries(file.fileName()), expected);
}

// None of these paths is created, so the answer comes from the name alone: the whole last suffix
// in any case, which rules out m3u8 and a folder called a.m3u.
void TestPlaylistReader::recognisesPlaylists_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("playlist");
    QTest::newRow("m3u") << "/a/temp1.m3u" << true;
    QTest::newRow("M3U") << "/a/LIST.M3U" << true;
    QTest::newRow("wax") << "/a/list.Wax" << true;
    QTest::newRow("wav") << "/a/bell.wav" << false;
    QTest::newRow("m3u8") << "/a/list.m3u8" << false;
    QTest::newRow("m3u in a folder name") << "/a.m3u/bell.wav" << false;
}

void TestPlaylistReader::recognisesPlaylists()
{
    QFETCH(QString, path);
    QFETCH(bool, playlist);
    QCOMPARE(PlaylistReader::isPlaylist(path), playlist);
}

void TestPlaylistReader::missingPlaylistHasNoEntries()
{
    // A playlist that can't be opened gives the same empty list as an empty one, so callers can't
    // tell the two apart by the result.
    QCOMPARE(PlaylistReader::entries("/nonexistent/folder/list.m3u"), QStringList{});
}

QTEST_GUILESS_MAIN(TestPlaylistReader)
#include "tst_playlistreader.moc"
