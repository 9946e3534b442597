// Folder targets turned into playlists, on real folder trees.
#include "common/appstate.h"
#include "common/systemlog.h"
#include "common/virtualclock.h"
#include "playback/folderplaylist.h"
#include "playback/localfilename.h"
#include "playback/playlistreader.h"
#include "targettree.h"

#include <QFile>
#include <QQueue>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <memory>

namespace {

// Checks how a folder becomes a playlist: which files are taken, in what order, how they are
// shuffled and where the list is written. A test builds a Fixture, creates files under its music
// folder, sets the state and, where the shuffle matters, scripts the random draws; all of that
// must come before the call to makeplaylist, which does the work. Expected lists are full paths in
// playing order. This constant is the largest float below 1 and serves as the top of the range of
// draws.
const float JustBelowOne = std::nextafter(1.0f, 0.0f);

// Bundles a folder tree of its own with a fixed clock, so that neither the real date nor an
// earlier test can influence a playlist.
struct Fixture
{
    // The month is March, which has 31 days, so any day from 1 to 31 makes a valid date. The
    // default time is what the log tests expect as "8:00:00".
    explicit Fixture(int dayOfMonth = 15, QTime time = QTime(8, 0))
        : clock(QDateTime(QDate(2026, 3, dayOfMonth), time)), log(&clock),
          playlist(state, clock, log)
    {
        // Tests start from a flat folder played in order and switch on subfolders or shuffling
        // themselves.
        state.IncludeSubfolders = 0;
        state.PlayInOrder = 1;
    }

    // Without an argument this is the folder itself, with no separator at its end.
    QString music(const QString &relative = QString()) const
    {
        return relative.isEmpty() ? tree.path(QStringLiteral("music"))
                                  : tree.path(QStringLiteral("music/") + relative);
    }
    QStringList musicPaths(const QStringList &relatives) const
    {
        QStringList paths;
        for (const QString &relative : relatives)
            paths << music(relative);
        return paths;
    }
    // Tests mostly name their files out of order, so a sorted result has to come from the playlist
    // code and not from the order of creation.
    void files(const QStringList &relatives)
    {
        for (const QString &relative : relatives)
            tree.file(QStringLiteral("music/") + relative);
    }
    void scriptDraws(const QList<float> &draws)
    {
        // The lambda shares ownership of the queue, so the draws outlive this method, and copies
        // of the lambda would go on from the same position. Once the script has run out, each
        // further draw is 0.
        auto queue = std::make_shared<QQueue<float>>();
        for (float draw : draws)
            queue->enqueue(draw);
        playlist.setRandomSource([queue] { return queue->isEmpty() ? 0.0f : queue->dequeue(); });
    }
    // An empty result means that no playlist was made, so there is no file to read back.
    QStringList build(const QString &folder)
    {
        const QString result = playlist.makeplaylist(folder);
        return result.isEmpty() ? QStringList() : TargetTree::playlistLines(result);
    }

    // The order of these members matters: log is built from clock, and playlist from state, clock
    // and log, so each must be declared after those it needs. Destruction runs the other way, and
    // playlist goes first.
    TargetTree tree;
    VirtualClock clock;
    SystemLog log;
    AppState state;
    FolderPlaylist playlist;
};

// Spells an order of files in short: "eab" gives e.mp3, a.mp3, b.mp3.
QStringList letters(const QString &order)
{
    QStringList names;
    for (QChar letter : order)
        names << QString(letter) + QStringLiteral(".mp3");
    return names;
}

} // namespace

class FolderPlaylistTest final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ownFilesInNameOrder();
    void subfoldersDepthFirst();
    void namesInGbkAreFound();
    void furtherAttributesNotSearched();
    void trailingSeparatorIgnored_data();
    void trailingSeparatorIgnored();
    void noMusicLogsAndEmptiesPlaylist_data();
    void noMusicLogsAndEmptiesPlaylist();
    void playlistsAlternate();
    void unwritablePlaylistPlaysFromMemory();
    void lineBreakInNameStaysOneEntry();
    void shuffleByDayOfMonth_data();
    void shuffleByDayOfMonth();
    void randomslotGrowsWithDay_data();
    void randomslotGrowsWithDay();
    void sameDrawsAfterEveryStart();
    void tenThousandFiles();
    void subfolderLimit();
    void scanfilterAccepts_data();
    void scanfilterAccepts();
    void trimnameDropsPadding_data();
    void trimnameDropsPadding();
};

void FolderPlaylistTest::ownFilesInNameOrder()
{
    Fixture f;
    f.files({"b.mp3", "A.WAV", "c.txt", "d.midi", "e.mid", "f.wma", "g.m3u", "上课铃.mp3",
             ".hidden.mp3", "sub/x.mp3"});

    const QString result = f.playlist.makeplaylist(f.music());

    // The playlist is written to the program folder, not into the music folder it lists.
    QCOMPARE(result, f.tree.path(QStringLiteral("temp1.m3u")));
    // A hidden file is played like any other. The .wma and .m3u files and the one in sub are left
    // out, as subfolders are off.
    QCOMPARE(TargetTree::playlistLines(result),
             f.musicPaths({".hidden.mp3", "A.WAV", "b.mp3", "d.midi", "e.mid", "上课铃.mp3"}));
    QFile written(result);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Looks at the raw bytes, because reading the lines through the helper would not show which
    // encoding is on disk.
    QVERIFY(written.readAll().contains(QByteArray::fromHex("c9cfbfcec1e5"))); // 上课铃 in GB18030
    // The list of found files is empty again when makeplaylist returns, so callers have to use the
    // returned playlist.
    QVERIFY(f.playlist.folderFiles().isEmpty());
    QCOMPARE(f.log.text(), QString());
}

void FolderPlaylistTest::subfoldersDepthFirst()
{
    Fixture f;
    f.state.IncludeSubfolders = 1;
    f.files({"z.mp3", "a.mp3", "sub1/b.mp3", "sub1/deep/c.mp3", "sub1/e.mp3", "Sub2/d.mp3",
             "Sub2/empty/x.txt"});

    // A folder's own files come before those of its subfolders, at each level: sub1/e.mp3 stands
    // before sub1/deep/c.mp3. Case is ignored in the sorting; by plain character codes Sub2 would
    // come before sub1.
    QCOMPARE(f.build(f.music()), f.musicPaths({"a.mp3", "z.mp3", "sub1/b.mp3", "sub1/e.mp3",
                                               "sub1/deep/c.mp3", "Sub2/d.mp3"}));
}

// Music unpacked from a Windows archive: names in GBK bytes, beside UTF-8
// ones. Each is listed as it reads and opens again by that text; a name in
// neither encoding cannot be written to the playlist and is logged.
void FolderPlaylistTest::namesInGbkAreFound()
{
    Fixture f;
    f.state.IncludeSubfolders = 1;
    f.files({"b.mp3"});
    f.tree.gbkFile(QStringLiteral("music/上课.wav"));
    f.tree.gbkFile(QStringLiteral("music/周末/下课.mp3"));
    f.tree.gbkFile(QStringLiteral("music/周末/班歌 .mid")); // a trailing blank is part of the name
    const QByteArray latin1 = QFile::encodeName(f.music()) + "/caf\xe9.wav";
    // The byte e9 begins a longer character in UTF-8 and in GBK, but the "." after it cannot
    // continue one in either. Closing the result of open checks both calls at once, since
    // close(-1) fails too.
    QVERIFY(::close(::open(latin1.constData(), O_WRONLY | O_CREAT, 0644)) == 0);
    // The same name twice, once in each encoding: the text names only the
    // UTF-8 file, so the GBK one cannot be played and says so.
    f.files({"上课铃.wav"});
    f.tree.gbkFile(QStringLiteral("music/上课铃.wav"));

    const QStringList listed = f.build(f.music());

    // Two files are called 上课铃.wav, but the name is listed once.
    QCOMPARE(listed,
             f.musicPaths({"b.mp3", "上课.wav", "上课铃.wav", "周末/下课.mp3", "周末/班歌 .mid"}));
    // Asks the system directly with the encoded bytes, which shows that the listed text leads back
    // to the name on disk, GBK or UTF-8.
    for (const QString &path : listed)
        QVERIFY2(::access(LocalFileName::encode(path).constData(), R_OK) == 0, qPrintable(path));
    QCOMPARE(f.log.text().count(QStringLiteral(" 的名字既不是UTF-8也不是GBK编码，无法播放！")), 1);
    QVERIFY2(f.log.text().contains(
                 f.music(QStringLiteral("上课铃.wav")) +
                 QStringLiteral(" 的GBK编码名字与一个UTF-8编码的文件相同，无法播放！")),
             qPrintable(f.log.text()));
}

void FolderPlaylistTest::furtherAttributesNotSearched()
{
    Fixture f;
    f.state.IncludeSubfolders = 1;
    f.files({"plain/a.mp3", ".hidden/b.mp3", "readonly/c.mp3", "readonly/inner/d.mp3"});
    // The files inside are created first, since a folder without write permission may refuse new
    // ones.
    f.tree.readOnlyFolder(QStringLiteral("music/readonly"));
    f.tree.link(QStringLiteral("music/linked"), f.music(QStringLiteral("plain")));
    // This link leads back to the music folder above it, so a search that followed it would go
    // round in circles.
    f.tree.link(QStringLiteral("music/plain/loop"), f.music());
    f.tree.link(QStringLiteral("music/alias.mp3"), f.music(QStringLiteral("plain/a.mp3")));

    // A link to a file is judged by its name like any file; linked folders
    // (the loop included) and hidden ones are not entered. A folder we may
    // read but not write is a plain folder.
    QCOMPARE(f.build(f.music()),
             f.musicPaths({"alias.mp3", "plain/a.mp3", "readonly/c.mp3", "readonly/inner/d.mp3"}));
}

void FolderPlaylistTest::trailingSeparatorIgnored_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("none") << "";
    QTest::newRow("backslash") << "\\";
    QTest::newRow("slash") << "/";
}

void FolderPlaylistTest::trailingSeparatorIgnored()
{
    QFETCH(QString, suffix);
    Fixture f;
    f.files({"班歌/a.mp3", "班歌/b.wav"});
    // Whatever the suffix, the listed paths have exactly one separator between folder and name.
    QCOMPARE(f.build(f.music(QStringLiteral("班歌")) + suffix),
             f.musicPaths({"班歌/a.mp3", "班歌/b.wav"}));
}

void FolderPlaylistTest::noMusicLogsAndEmptiesPlaylist_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("files");

    QTest::newRow("empty folder") << "empty" << QStringList{"empty/"};
    QTest::newRow("missing folder") << "missing" << QStringList();
    QTest::newRow("other kinds only")
        << "other" << QStringList{"other/a.wma", "other/b.m3u", "other/c.txt"};
    QTest::newRow("music only below, subfolders off") << "deep" << QStringList{"deep/sub/a.mp3"};
}

void FolderPlaylistTest::noMusicLogsAndEmptiesPlaylist()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, files);
    Fixture f;
    for (const QString &file : files) {
        // A closing slash in the row asks for an empty folder instead of a file.
        if (file.endsWith(QLatin1Char('/')))
            f.tree.folder(QStringLiteral("music/") + file);
        else
            f.tree.file(QStringLiteral("music/") + file);
    }
    // An old playlist is in place beforehand. It must not survive, or a player that opened it
    // would play the earlier folder.
    f.tree.file(QStringLiteral("temp1.m3u"), "/old/list.mp3\r\n");

    QCOMPARE(f.playlist.makeplaylist(f.music(folder) + QStringLiteral("\\")), QString());

    // The folder was passed with a closing backslash, but the message names it without one. The
    // hour has no leading zero.
    QCOMPARE(f.log.text(), QStringLiteral("8:00:00：") + f.music(folder) +
                               QStringLiteral(" 未发现音乐文件！\r\n"));
    QFile playlist(f.tree.path(QStringLiteral("temp1.m3u")));
    // The file is emptied, not deleted.
    QVERIFY(playlist.exists());
    QCOMPARE(playlist.size(), 0);
}

void FolderPlaylistTest::playlistsAlternate()
{
    Fixture f;
    f.files({"a/1.mp3", "b/2.mp3"});
    f.tree.folder(QStringLiteral("music/empty"));
    f.tree.file(QStringLiteral("temp2.m3u"), "/old/list.mp3\r\n");

    QCOMPARE(f.playlist.makeplaylist(f.music(QStringLiteral("a"))),
             f.tree.path(QStringLiteral("temp1.m3u")));
    // The empty folder uses up a turn as well: temp2.m3u is chosen and emptied although no
    // playlist is returned. That is why the next call goes back to temp1.m3u.
    QCOMPARE(f.playlist.makeplaylist(f.music(QStringLiteral("empty"))), QString());
    QCOMPARE(f.playlist.playlistPath(), f.tree.path(QStringLiteral("temp2.m3u")));
    QCOMPARE(QFile(f.tree.path(QStringLiteral("temp2.m3u"))).size(), 0);
    QCOMPARE(f.playlist.makeplaylist(f.music(QStringLiteral("b"))),
             f.tree.path(QStringLiteral("temp1.m3u")));
    // The file is replaced as a whole, so the entry from the first call is gone.
    QCOMPARE(TargetTree::playlistLines(f.tree.path(QStringLiteral("temp1.m3u"))),
             f.musicPaths({"b/2.mp3"}));
    QCOMPARE(f.playlist.makeplaylist(f.music(QStringLiteral("a"))),
             f.tree.path(QStringLiteral("temp2.m3u")));
}

void FolderPlaylistTest::unwritablePlaylistPlaysFromMemory()
{
    Fixture f;
    f.files({"a.mp3", "b.mp3"});
    // A folder under the playlist's name cannot be opened as a file for writing, which makes the
    // write fail whatever the user's rights.
    f.tree.folder(QStringLiteral("temp1.m3u")); // in the way of the playlist file

    const QString playlist = f.playlist.makeplaylist(f.music());

    // The path is returned in spite of the failed write. It serves as the key under which
    // PlaylistReader hands out the entries, since no such file can be read.
    QCOMPARE(playlist, f.tree.path(QStringLiteral("temp1.m3u")));
    QCOMPARE(PlaylistReader::entries(playlist), f.musicPaths({"a.mp3", "b.mp3"}));
    QCOMPARE(f.log.text(), QStringLiteral("8:00:00：") + f.tree.path(QStringLiteral("temp1.m3u")) +
                               QStringLiteral(" 写入失败！\r\n"));
}

// A line of the file cannot hold such a name: the player gets it whole all
// the same, and the file keeps its other names on lines of their own.
void FolderPlaylistTest::lineBreakInNameStaysOneEntry()
{
    Fixture f;
    f.files({"a.mp3", "two\nlines.mp3", "z.mp3"});

    const QString playlist = f.playlist.makeplaylist(f.music());

    // The reader gives three entries and the file only two lines: written to the file, the broken
    // name would read as two wrong entries.
    QCOMPARE(PlaylistReader::entries(playlist), f.musicPaths({"a.mp3", "two\nlines.mp3", "z.mp3"}));
    QCOMPARE(TargetTree::playlistLines(playlist), f.musicPaths({"a.mp3", "z.mp3"}));
}

void FolderPlaylistTest::shuffleByDayOfMonth_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("files");
    QTest::addColumn<QList<float>>("draws");
    // Entries are swapped one after another with the position drawn for them. On day 31, abcde
    // with positions 4, 2, 0, 1, 3 becomes ebcda, ecbda, bceda, bdeca and finally bdeac.
    QTest::addColumn<QString>("expected");

    // Day 1: every entry swaps with the first, so the last comes first.
    QTest::newRow("day 1") << 1 << "abcde" << QList<float>{0.9f, 0.5f, JustBelowOne, 0.3f, 0.7f}
                           << "eabcd";
    // Day 3: percentages 0 .. 9, so with 11 files only positions 0 and 1 are swap targets.
    QTest::newRow("day 3") << 3 << "abcdefghijk" << QList<float>(11, 0.95f) << "bkacdefghij";
    // Day 31: percentages 99, 50, 0, 25, 74 pick positions 4, 2, 0, 1, 3.
    QTest::newRow("day 31") << 31 << "abcde" << QList<float>{0.99f, 0.5f, 0.0f, 0.26f, 0.74f}
                            << "bdeac";
    // 75 % and 25 % of 2 are 1.5 and 0.5: halves go to the even neighbour (2, 0).
    QTest::newRow("day 31, halves") << 31 << "abc" << QList<float>{0.75f, 0.25f, 0.75f} << "bca";
}

void FolderPlaylistTest::shuffleByDayOfMonth()
{
    QFETCH(int, day);
    QFETCH(QString, files);
    QFETCH(QList<float>, draws);
    QFETCH(QString, expected);

    Fixture f(day);
    f.state.PlayInOrder = 0;
    f.files(letters(files));
    f.scriptDraws(draws);

    QCOMPARE(f.build(f.music()), f.musicPaths(letters(expected)));
}

void FolderPlaylistTest::randomslotGrowsWithDay_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("largest");

    // The largest percentage rises in steps of ten during the month. The rows hold the first and
    // last day of each step, so days 5 and 8 both give 19 and day 9 moves on to 29.
    const QList<QPair<int, int>> table = {{1, 0},   {2, 9},   {4, 9},   {5, 19},  {8, 19},
                                          {9, 29},  {11, 29}, {12, 39}, {14, 39}, {15, 49},
                                          {17, 49}, {18, 59}, {20, 59}, {21, 69}, {23, 69},
                                          {24, 79}, {27, 79}, {28, 89}, {30, 89}, {31, 99}};
    for (const auto &[day, largest] : table)
        QTest::addRow("day %d", day) << day << largest;
}

void FolderPlaylistTest::randomslotGrowsWithDay()
{
    QFETCH(int, day);
    QFETCH(int, largest);
    Fixture f(day);
    // The top, the bottom and the middle of the range. On day 2 there are ten values, 0 to 9, so
    // the draws give 9, 0 and 5; a draw just below 1 must not reach 10.
    f.scriptDraws({JustBelowOne, 0.0f, 0.5f});
    QCOMPARE(int(f.playlist.randomslot()), largest);
    QCOMPARE(int(f.playlist.randomslot()), 0);
    QCOMPARE(int(f.playlist.randomslot()), (largest + 1) / 2);
}

void FolderPlaylistTest::sameDrawsAfterEveryStart()
{
    QStringList orders[2];
    const QTime times[2] = {QTime(7, 0, 0), QTime(16, 42, 17)};
    for (int run = 0; run < 2; ++run) {
        // The two runs differ in the time of day but not in the date, and no draws are scripted,
        // so FolderPlaylist's own random source is at work. It must not depend on the time.
        Fixture f(31, times[run]);
        f.state.PlayInOrder = 0;
        f.files(letters(QStringLiteral("abcdefghijklmnopqrst")));
        orders[run] = f.build(f.music());
        // Each run has its own folder tree, so the names alone can be compared.
        for (QString &line : orders[run])
            line = line.section(QLatin1Char('/'), -1);
    }
    QCOMPARE(orders[0], orders[1]);
    // Equal orders would also result if nothing were shuffled, so the order must differ from the
    // sorted one. Sorting it again then shows that no file was lost or doubled.
    QVERIFY(orders[0] != letters(QStringLiteral("abcdefghijklmnopqrst")));
    QStringList sorted = orders[0];
    sorted.sort();
    QCOMPARE(sorted, letters(QStringLiteral("abcdefghijklmnopqrst")));
}

void FolderPlaylistTest::tenThousandFiles()
{
    // Day 31 has the widest range of percentages, so the swaps can reach the whole list.
    Fixture f(31);
    f.state.IncludeSubfolders = 1;
    QStringList expected;
    for (int folder = 0; folder < 100; ++folder) {
        for (int file = 0; file < 100; ++file) {
            // Numbers padded to three digits sort as text in the same order as they count, so the
            // expected list is already in name order.
            const QString relative = QStringLiteral("d%1/f%2.mp3")
                                         .arg(folder, 3, 10, QLatin1Char('0'))
                                         .arg(file, 3, 10, QLatin1Char('0'));
            f.tree.file(QStringLiteral("music/") + relative, QByteArray());
            expected << f.music(relative);
        }
    }

    QCOMPARE(f.build(f.music()), expected);

    // The same playlist object is used again, so the changed setting must take effect at the next
    // call.
    f.state.PlayInOrder = 0;
    QStringList shuffled = f.build(f.music());
    QCOMPARE(shuffled.size(), expected.size());
    QVERIFY(shuffled != expected);
    shuffled.sort();
    QCOMPARE(shuffled, expected);
}

void FolderPlaylistTest::subfolderLimit()
{
    Fixture f;
    f.state.IncludeSubfolders = 1;
    // Two subfolders more than the limit, with one file in each, so the number of lines is the
    // number of subfolders searched.
    for (int n = 0; n < FolderPlaylist::MaxSubfolders + 2; ++n)
        f.tree.file(QStringLiteral("music/s%1/a.mp3").arg(n, 3, 10, QLatin1Char('0')));

    const QStringList lines = f.build(f.music());
    QCOMPARE(lines.size(), FolderPlaylist::MaxSubfolders);
    // The names run from s000, so the last one kept, s107, is the 108th. The folders beyond the
    // limit, last in name order, are dropped. This name depends on MaxSubfolders and must change
    // with it.
    QCOMPARE(lines.last(), f.music(QStringLiteral("s107/a.mp3")));
}

void FolderPlaylistTest::scanfilterAccepts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("mp3") << "a.mp3" << true;
    QTest::newRow("MP3") << "a.MP3" << true;
    QTest::newRow("wav") << "a.Wav" << true;
    QTest::newRow("mid") << "a.mid" << true;
    QTest::newRow("midi") << "a.MIDI" << true;
    // The name is judged by its ending alone, dot included and case ignored. Nothing needs to
    // stand before the dot, while "xmidi" fails for want of one.
    QTest::newRow("only extension") << ".mp3" << true;
    QTest::newRow("wma") << "a.wma" << false;
    QTest::newRow("asf") << "a.asf" << false;
    QTest::newRow("m3u") << "a.m3u" << false;
    QTest::newRow("midi without dot") << "xmidi" << false;
    QTest::newRow("mp3 inside") << "a.mp3.txt" << false;
    QTest::newRow("empty") << "" << false;
}

void FolderPlaylistTest::scanfilterAccepts()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QCOMPARE(FolderPlaylist::scanfilter(name), accepted);
}

void FolderPlaylistTest::trimnameDropsPadding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The length is given because the text would otherwise end at its first nul: five characters
    // and three nuls make 8.
    QTest::newRow("padding") << QString::fromUtf8("a.mp3\0\0\0", 8) << "a.mp3";
    // Blanks and nuls are removed in any mixture from the end, but the blank between a and b
    // stays.
    QTest::newRow("blanks and nuls") << QString::fromUtf8("a b \0 \0", 7) << "a b";
    QTest::newRow("leading blank kept") << " a"
                                        << " a";
    QTest::newRow("only padding") << QString::fromUtf8(" \0 ", 3) << "";
    QTest::newRow("empty") << ""
                           << "";
}

void FolderPlaylistTest::trimnameDropsPadding()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(FolderPlaylist::trimname(text), expected);
}

QTEST_GUILESS_MAIN(FolderPlaylistTest)
#include "tst_folderplaylist.moc"
