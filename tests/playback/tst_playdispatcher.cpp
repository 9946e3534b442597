/*
 * Checks what PlayDispatcher does with a target: plays it, starts it as a program, or refuses it
 * with a log line. Each test builds its own Dispatch, in which an earlier timed item is already
 * playing, so a refused target can be shown to leave that sound and its stop time alone. A call to
 * playitem() then shows in three places: the calls recorded by the fake player, the text of the
 * log and the status marks in today's list. The marks arrive through the signals itemPlayed and
 * itemFailed, which Dispatch connects to the list. Targets and expectations use %root% for the
 * temporary program folder, and rooted() fills it in.
 */
#include "common/timer.h"
#include "playback/playdispatcher.h"
#include "playback/timedplay.h"
#include "scheduler/todaylist.h"
#include "scheduler/todayschedule.h"
#include "schedulerfixture.h"

#include <QFile>
#include <QTest>

namespace {

// The fixture's time, which is why the expected log lines start with 8:00:00.
const QDateTime Now = SchedulerFixture::at(QDate(2026, 3, 2), "8:00:00");
const QString EarlierFile = QStringLiteral("/earlier.wav");

// The dispatcher with today's list of three items, while an earlier timed
// item plays: the stop timer armed for 9:00:00.
struct Dispatch
{
    // Lays out the files that the rows name: two sounds, a text document, a folder without music,
    // and three bells. Bell 1 is usable, bell 2 has its tick box cleared and bell 3 has lost its
    // file.
    Dispatch() : f(Now)
    {
        f.soundFile("music/a.wav");
        f.soundFile("music/b.mp3");
        f.soundFile("notes.txt");
        f.soundFile("bells/1.wav");
        f.tree.folder("empty");
        f.setBell(2, QStringLiteral("下课"), f.soundFile("bells/2.wav"), false);
        QFile::remove(f.tree.path(QStringLiteral("bells/3.wav"))); // bell 3's file is gone
        schedule.Count = 3;
        for (int i = 1; i <= 3; ++i)
            schedule.Items[i] = {QStringLiteral("x.wav"),
                                 QStringLiteral("7:00:0%1").arg(i),
                                 qint16(i),
                                 QString(),
                                 100,
                                 {}};
        schedule.Pos = 1;
        // The count is asked for through a callback. With three items, a play at position 4 marks
        // no row.
        dispatcher.setItemCount([this] { return int(schedule.Count); });
        list.showtoday(schedule);
        // Row 1 starts without a status, so that marks() reports only what the test's own play has
        // set.
        list.setStatus(1, QString());
        QObject::connect(&dispatcher, &PlayDispatcher::itemPlayed, &list,
                         [this](int row) { list.setStatus(row, TodayList::played()); });
        QObject::connect(&dispatcher, &PlayDispatcher::itemFailed, &list, &TodayList::markFailed);

        // This leaves the player in the Playing state and the stop timer armed for 9:00:00.
        // NotAnItem keeps the play from marking a row. The recorded calls and the log are cleared
        // afterwards, so the tests see only what their own playitem() adds.
        dispatcher.playitem(f.soundFile("earlier.wav"), "9:00:00", PlayDispatcher::NotAnItem, 100);
        f.player.calls.clear();
        f.log.clear();
    }

    QString root() const { return f.tree.root(); }
    // Gives the row number joined to its status, as in "2已播" for row 2. Row 0 is left out, and so
    // are rows with an empty status.
    QStringList marks() const
    {
        QStringList rows;
        for (int row = 1; row < list.rows(); ++row) {
            if (!list.status(row).isEmpty())
                rows << QString::number(row) + list.status(row);
        }
        return rows;
    }

    Timer *stopTimer() const { return dispatcher.timedPlay()->stopTimer(); }
    QString stopTime() const { return dispatcher.timedPlay()->stopTime(); }

    // The order of the members matters: list and dispatcher are built with pointers into f, so f
    // must be constructed before them and destroyed after them.
    SchedulerFixture f;
    TodaySchedule schedule;
    TodayList list{&f.bells};
    PlayDispatcher dispatcher{f.context, &f.bells};
};

// Takes the text by value, so the row's own string keeps its placeholder.
QString rooted(QString text, const QString &root)
{
    return text.replace(QStringLiteral("%root%"), root);
}

QStringList rooted(QStringList texts, const QString &root)
{
    for (QString &text : texts)
        text = rooted(text, root);
    return texts;
}

// A shell script that writes its arguments, one a line, to args.txt beside it.
QString writeArgumentScript(SchedulerFixture &f, const QString &relative, bool executable)
{
    // With no arguments, printf still writes one empty line, so args.txt shows that the script ran
    // even then.
    const QString path = f.tree.file(
        relative, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n");
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    // Without the execute permission the file exists but cannot be started, which is the case
    // program_thatCannotStartIsLogged() needs.
    if (executable)
        permissions |= QFile::ExeOwner;
    QFile::setPermissions(path, permissions);
    return path;
}

} // namespace

class TestPlayDispatcher final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void playitem_data();
    void playitem();
    void playitem_stopsOnlyWhatPlays();
    void playitem_reappliesLockedVolumeOnlyBeforePlaying();
    void program_startsDetachedWithArguments_data();
    void program_startsDetachedWithArguments();
    void program_thatCannotStartIsLogged();
    void playerFailure_logsAndMarksTheRow_data();
    void playerFailure_logsAndMarksTheRow();
};

void TestPlayDispatcher::playitem_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("stoptime");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("volume");
    // An empty list also tells playitem() which checks to make after the call: the earlier play
    // must be unchanged.
    QTest::addColumn<QStringList>(
        "calls"); // empty: the player, its stop timer and its stop time untouched
    QTest::addColumn<QString>("log");
    QTest::addColumn<QStringList>("marks");

    // The calls expected for a successful play, in order. The leading stop is there because the
    // earlier item is still playing. The volume is set after the file.
    const auto plays = [](const QString &file, int repeat, int attenuation) {
        return QStringList{"stop", QStringLiteral("setRepeatCount(%1)").arg(repeat),
                           "setFile(" + file + ")",
                           QStringLiteral("setVolume(%1)").arg(attenuation)};
    };
    // The success and failure lines have an ASCII colon after the time, while the other log lines
    // have a full-width one. The texts are compared exactly.
    const QString ok = QStringLiteral("8:00:00:铃声播放成功！\r\n");
    const QString failed = QStringLiteral("8:00:00:铃声播放失败!请检查下列文件:");

    // Volume 80 becomes -820. The rows fit 40 * volume - 4020, in hundredths of a decibel: 3200 -
    // 4020 = -820, and full volume gives -20.
    QTest::newRow("relative sound file")
        << "music/a.wav"
        << "" << 2 << 80 << plays("%root%/music/a.wav", 1, -820) << ok << QStringList{"2已播"};
    QTest::newRow("windows separators")
        << "music\\b.mp3"
        << "" << 2 << 60 << plays("%root%/music/b.mp3", 1, -1620) << ok << QStringList{"2已播"};
    // A stop time raises the repeat count from 1 to 200, so a short file goes on sounding until
    // the stop timer ends it.
    QTest::newRow("with stop time")
        << "%root%/music/a.wav"
        << "8:30:00" << 3 << 100 << plays("%root%/music/a.wav", 200, -20) << ok
        << QStringList{"3已播"};
    QTest::newRow("surrounding blanks trimmed")
        << "  music/a.wav  "
        << "" << 1 << 100 << plays("%root%/music/a.wav", 1, -20) << ok << QStringList{"1已播"};
    QTest::newRow("bell ticked") << "bell1"
                                 << "" << 1 << 100 << plays("%root%/bells/1.wav", 1, -20) << ok
                                 << QStringList{"1已播"};
    // A bell that is not ticked is passed over without a log line or a mark, and the earlier sound
    // plays on.
    QTest::newRow("bell with clear tick box")
        << "bell2"
        << "" << 1 << 100 << QStringList() << QString() << QStringList();
    // The log names the bell's file, not the key bell3 that was asked for.
    QTest::newRow("bell whose file is missing")
        << "bell3"
        << "" << 1 << 100 << QStringList() << failed + "%root%/bells/3.wav\r\n"
        << QStringList();
    // The bell key is matched before blanks are trimmed. The text is then trimmed and tried as a
    // file named bell1, which does not exist.
    QTest::newRow("bell key with blanks is no bell")
        << " bell1"
        << "" << 1 << 100 << QStringList() << failed + "bell1\r\n"
        << QStringList();
    // The row passes a stop time of 8:30:00, but a refused target must not replace the armed
    // 9:00:00.
    QTest::newRow("empty target") << ""
                                  << "8:30:00" << 1 << 100 << QStringList()
                                  << QStringLiteral("8:00:00：没有指定播放的文件！\r\n")
                                  << QStringList();
    QTest::newRow("missing file") << "music/none.wav"
                                  << "" << 1 << 100 << QStringList()
                                  << failed + "music/none.wav\r\n"
                                  << QStringList();
    // The document exists, so it is its kind that makes it fail. The log line is the same as for a
    // missing file.
    QTest::newRow("file of another kind")
        << "notes.txt"
        << "" << 1 << 100 << QStringList() << failed + "notes.txt\r\n"
        << QStringList();
    // The player is given one playlist for the whole folder, and the row is marked once.
    QTest::newRow("folder") << "music\\"
                            << "" << 2 << 100 << plays("%root%/temp1.m3u", 1, -20) << ok
                            << QStringList{"2已播"};
    QTest::newRow("folder without music")
        << "empty\\"
        << "" << 2 << 100 << QStringList()
        << QStringLiteral("8:00:00：%root%/empty 未发现音乐文件！\r\n") << QStringList();
    QTest::newRow("position 1000 marks nothing")
        << "music/a.wav"
        << "" << 1000 << 100 << plays("%root%/music/a.wav", 1, -20) << ok << QStringList();
    QTest::newRow("position above the count")
        << "music/a.wav"
        << "" << 4 << 100 << plays("%root%/music/a.wav", 1, -20) << ok << QStringList();
    QTest::newRow("volume 0") << "music/a.wav"
                              << "" << 1000 << 0 << plays("%root%/music/a.wav", 1, -4020) << ok
                              << QStringList();
    // A volume of 120 gives 4800 - 4020 = 780, a gain above full volume, which is passed to the
    // player as it is.
    QTest::newRow("volume not clamped")
        << "music/a.wav"
        << "" << 1000 << 120 << plays("%root%/music/a.wav", 1, 780) << ok << QStringList();
}

void TestPlayDispatcher::playitem()
{
    QFETCH(QString, target);
    QFETCH(QString, stoptime);
    QFETCH(int, position);
    QFETCH(int, volume);
    QFETCH(QStringList, calls);
    QFETCH(QString, log);
    QFETCH(QStringList, marks);

    Dispatch d;
    d.dispatcher.playitem(rooted(target, d.root()), stoptime, position, volume);

    QCOMPARE(d.f.player.calls, rooted(calls, d.root()));
    QCOMPARE(d.f.log.text(), rooted(log, d.root()));
    QCOMPARE(d.marks(), marks);
    // A refused target leaves the earlier play whole: still Playing, with the timer and the stop
    // time as they were.
    if (calls.isEmpty()) {
        QCOMPARE(d.f.player.state, int(MediaPlayer::Playing));
        QCOMPARE(d.stopTimer()->interval(), 1000);
        QCOMPARE(d.stopTime(), QStringLiteral("9:00:00"));
    } else {
        // A new play without a stop time must also disarm the earlier one. Otherwise the stop
        // meant for the earlier item at 9:00:00 would cut off the new sound.
        QCOMPARE(d.stopTimer()->interval(), stoptime.isEmpty() ? 0 : 1000);
        QCOMPARE(d.stopTime(), stoptime);
    }
}

void TestPlayDispatcher::playitem_stopsOnlyWhatPlays()
{
    Dispatch d;
    // Overrides the Playing state left by Dispatch. Only the repeat count, the file and the volume
    // are then set, which makes three calls.
    d.f.player.state = MediaPlayer::Stopped;
    d.dispatcher.playitem("music/a.wav", "", 1000, 100);
    QVERIFY(!d.f.player.calls.contains("stop"));
    QCOMPARE(d.f.player.calls.size(), 3);
}

void TestPlayDispatcher::playitem_reappliesLockedVolumeOnlyBeforePlaying()
{
    Dispatch d;
    QStringList order;
    // Records the calls the player has had by the moment of the callback. Had playitem() stopped
    // the player first, order would hold "stop" after "reapply".
    d.dispatcher.setLockedVolumeReapply([&] { order << "reapply" << d.f.player.calls; });

    // Four targets that end before a sound starts: an empty one, a bell not ticked, a missing file
    // and a folder without music.
    for (const QString target : {"", "bell2", "music/none.wav", "empty\\"})
        d.dispatcher.playitem(target, "", 1000, 100);
    QVERIFY(order.isEmpty());

    d.dispatcher.playitem("music/a.wav", "", 1000, 100);
    QCOMPARE(order, QStringList({"reapply"})); // before the player is touched
}

void TestPlayDispatcher::program_startsDetachedWithArguments_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("no arguments") << "tools/run.sh" << QStringList();
    // The quotes keep two words together as one argument and are not passed on themselves.
    QTest::newRow("arguments after a blank and a slash")
        << "  tools\\run.sh /quiet \"two words\"  " << QStringList({"/quiet", "two words"});
}

void TestPlayDispatcher::program_startsDetachedWithArguments()
{
    QFETCH(QString, target);
    QFETCH(QStringList, arguments);

    Dispatch d;
    writeArgumentScript(d.f, "tools/run.sh", true);
    const QString output = d.f.tree.path("tools/args.txt");
    // Position 1 and the stop time 8:30:00 are valid for a sound, but a program uses neither: no
    // row is marked and the stop time stays 9:00:00.
    d.dispatcher.playitem(target, "8:30:00", 1, 100);

    // The log keeps the target as it was written, backslash and quotes included, with only the
    // outer blanks trimmed.
    QCOMPARE(d.f.log.text(), "8:00:00：" + target.trimmed() + " 执行成功！\r\n");
    QVERIFY(d.f.player.calls.isEmpty()); // the earlier sound plays on
    QCOMPARE(d.stopTimer()->interval(), 1000);
    QCOMPARE(d.stopTime(), QStringLiteral("9:00:00"));
    QVERIFY(d.marks().isEmpty());
    const auto written = [&] {
        QFile file(output);
        // Tells a script that has not run yet from one that ran without arguments, which gives an
        // empty list.
        if (!file.open(QIODevice::ReadOnly))
            return QStringList{"<none>"};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    };
    // The script runs detached, so its output may come after playitem() has returned. The file is
    // read again until it matches or the wait runs out.
    QTRY_COMPARE(written(), arguments);
}

void TestPlayDispatcher::program_thatCannotStartIsLogged()
{
    Dispatch d;
    writeArgumentScript(d.f, "tools/noexec.sh", false);
    d.dispatcher.playitem("tools/noexec.sh /x", "", 1, 100);

    QCOMPARE(d.f.log.text(), QStringLiteral("8:00:00：tools/noexec.sh /x 执行失败！\r\n"));
    QVERIFY(d.f.player.calls.isEmpty());
    QVERIFY(d.marks().isEmpty());
}

// wholePlay says whether the failure silenced the item altogether. Only then does the row change
// from 已播 to 失败. A single entry that was skipped leaves the mark alone.
void TestPlayDispatcher::playerFailure_logsAndMarksTheRow_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("wholePlay");
    QTest::addColumn<QStringList>("marks");
    QTest::newRow("item made no sound") << 2 << true << QStringList{"2失败"};
    QTest::newRow("a playlist entry skipped, the rest heard") << 2 << false << QStringList{"2已播"};
    // The failure is still logged, but there is no row to mark.
    QTest::newRow("not a schedule item") << int(PlayDispatcher::NotAnItem) << true << QStringList{};
}

// The hand-off line stays; the player's later report adds one line of its own.
void TestPlayDispatcher::playerFailure_logsAndMarksTheRow()
{
    QFETCH(int, position);
    QFETCH(bool, wholePlay);
    QFETCH(QStringList, marks);
    Dispatch d;
    const QString file = d.f.soundFile("music/a.wav");
    d.dispatcher.playitem(file, QString(), position, 100);
    QCOMPARE(d.f.log.text(), QStringLiteral("8:00:00:铃声播放成功！\r\n"));

    // The player reports a file other than the one handed to it, as it would for a playlist entry.
    // The log must name the reported file.
    d.f.player.fail(QStringLiteral("文件无法解码"), wholePlay, d.root() + "/music/x.wav");
    QCOMPARE(d.f.log.text(), QStringLiteral("8:00:00:铃声播放成功！\r\n8:00:00：") + d.root() +
                                 QStringLiteral("/music/x.wav 播放出错：文件无法解码\r\n"));
    QCOMPARE(d.marks(), marks);

    // A later play of the same row that succeeds reads "已播" again.
    d.dispatcher.playitem(file, QString(), position, 100);
    QCOMPARE(d.marks(), position == 2 ? QStringList{"2已播"} : QStringList{});
}

QTEST_GUILESS_MAIN(TestPlayDispatcher)
#include "tst_playdispatcher.moc"
