// What a target is and how long it plays, measured on a muted player.
#include "fakemediaplayer.h"
#include "playback/belltable.h"
#include "playback/gstmediaplayer.h"
#include "playback/mediainfo.h"
#include "playback/mediaplayer.h"
#include "settings/inifile.h"
#include "targettree.h"
#include "tonefile.h"

#include <QtTest>

// The data-driven tests run against a FakeMediaPlayer whose length each row dictates, so the lines
// built by mediainfo() can be checked without sound. One more test repeats the measurement with
// GStreamer on a real file. m_tree is filled once in initTestCase() and shared by the tests, which
// add to it but do not change what it already holds.
class MediaInfoTest final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void describesTarget_data();
    void describesTarget();
    void measuringPlayerLeftIdle_data();
    void measuringPlayerLeftIdle();
    void measuresWithTheRealPlayer();
    void formatlengthMinutesAndSeconds_data();
    void formatlengthMinutesAndSeconds();

private:
    TargetTree m_tree;
};

void MediaInfoTest::initTestCase()
{
    // The sound, the text document, the script and the folder give mediainfo() one target of each
    // kind to tell apart.
    m_tree.file(QStringLiteral("music/上课铃.wav"));
    m_tree.file(QStringLiteral("music/notes.txt"));
    m_tree.file(QStringLiteral("tools/run.sh"));
    m_tree.folder(QStringLiteral("music/班歌"));
    // bell1 points at a file created above. bell2 points at music/none.wav, which is never
    // created, so the name 坏铃 resolves to a bell but not to a file.
    m_tree.writeIni(
        QStringLiteral("[bellname]\r\nbellname1=上课\r\nbellname2=坏铃\r\n"
                       "[music]\r\nbell1=music\\上课铃.wav\r\nbell2=music\\none.wav\r\n"));
}

// The length column is what the fake player reports, not a property of the file. The kind is
// compared as a plain number: 1 for a sound, 2 for a folder, -1 for a program and 0 when nothing
// usable was found.
void MediaInfoTest::describesTarget_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<double>("length");
    QTest::addColumn<QString>("fileLine"); // "~" stands for the program folder
    QTest::addColumn<QString>("lengthLine");
    QTest::addColumn<int>("kind");

    // 185 s is 3 * 60 + 5, written as 3分5秒 with no padding zero before the 5.
    QTest::newRow("bell by display name") << "上课" << 185.0 << "文件：~/music/上课铃.wav"
                                          << "  曲长：3分5秒" << 1;
    QTest::newRow("bell key") << "bell1" << 60.0 << "文件：~/music/上课铃.wav"
                              << "  曲长：1分0秒" << 1;
    QTest::newRow("fraction cut off")
        << "  music\\上课铃.wav  " << 59.9 << "文件：~/music/上课铃.wav"
        << "  曲长：0分59秒" << 1;
    // A negative length from the player is shown as zero minutes and seconds. The file is still a
    // sound, so the line does not read 无.
    QTest::newRow("length unknown") << "music/上课铃.wav" << -1.0 << "文件：~/music/上课铃.wav"
                                    << "  曲长：0分0秒" << 1;
    QTest::newRow("missing file") << "music\\gone.mp3" << 0.0 << "文件：找不到该文件!"
                                  << "  曲长：无" << 0;
    QTest::newRow("bell whose file is missing") << "坏铃" << 0.0 << "文件：找不到该文件!"
                                                << "  曲长：无" << 0;
    // The document exists on disk, yet it gets the same lines as a missing file because it is no
    // sound, program or folder.
    QTest::newRow("text document") << "music/notes.txt" << 0.0 << "文件：找不到该文件!"
                                   << "  曲长：无" << 0;
    // The folder's length line has no two leading blanks, unlike those of the other kinds. The
    // trailing separator is also gone from the path.
    QTest::newRow("folder") << "music\\班歌\\" << 0.0 << "文件夹：~/music/班歌"
                            << "曲长：无" << 2;
    // The arguments are cut off before the path is shown, and a program has no length.
    QTest::newRow("program with arguments")
        << "tools\\run.sh /s /t 30" << 0.0 << "文件：~/tools/run.sh"
        << "  曲长：无" << -1;
}

void MediaInfoTest::describesTarget()
{
    QFETCH(QString, target);
    QFETCH(double, length);
    QFETCH(QString, fileLine);
    QFETCH(QString, lengthLine);
    QFETCH(int, kind);
    // The program folder is known only at run time, so the rows carry a placeholder for it.
    fileLine.replace(QLatin1Char('~'), m_tree.root());

    IniFile settings(m_tree.iniPath());
    BellTable bells;
    bells.loadbells(settings);
    FakeMediaPlayer player;
    player.fileLength = length;

    const MediaInfo info = mediainfo(target, settings, bells, player);

    QCOMPARE(info.fileLine, fileLine);
    QCOMPARE(info.lengthLine, lengthLine);
    QCOMPARE(int(info.kind), kind);
}

// The expected calls are in order: stop and mute come before a file is loaded, so measuring is not
// heard. The closing stop and the empty setFile() release the file again. -6000 is in hundredths
// of a decibel, so -60 dB.
void MediaInfoTest::measuringPlayerLeftIdle_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("calls"); // "~" stands for the program folder

    QTest::newRow("sound") << "上课"
                           << QStringList{"stop", "setVolume(-6000)", "setFile(~/music/上课铃.wav)",
                                          "stop", "setFile()"};
    // Only a sound is loaded for measuring. The other targets still go through the mute and the
    // release, so the player ends in the same state whatever the target was.
    QTest::newRow("folder") << "music/班歌"
                            << QStringList{"stop", "setVolume(-6000)", "stop", "setFile()"};
    QTest::newRow("program") << "tools/run.sh"
                             << QStringList{"stop", "setVolume(-6000)", "stop", "setFile()"};
    QTest::newRow("missing") << "" << QStringList{"stop", "setVolume(-6000)", "stop", "setFile()"};
}

void MediaInfoTest::measuringPlayerLeftIdle()
{
    QFETCH(QString, target);
    QFETCH(QStringList, calls);
    for (QString &call : calls)
        call.replace(QLatin1Char('~'), m_tree.root());

    IniFile settings(m_tree.iniPath());
    BellTable bells;
    bells.loadbells(settings);
    FakeMediaPlayer player;
    player.fileLength = 12.0;

    mediainfo(target, settings, bells, player);

    QCOMPARE(player.calls, calls);
    QCOMPARE(player.playState(), int(MediaPlayer::Stopped));
    QCOMPARE(player.file(), QString());
}

void MediaInfoTest::measuresWithTheRealPlayer()
{
    // 59.9 seconds of silence, measured by GStreamer: the fraction is cut off.
    const QString wav = m_tree.path(QStringLiteral("music/长.wav"));
    QVERIFY(ToneFile::writeWav(wav, {ToneFile::Tone{0, 59900}}, 8000, 1));
    IniFile settings(m_tree.iniPath());
    // The table stays empty, since the target is a path and needs no bell name looked up.
    BellTable bells;
    GstMediaPlayer player;
    player.setStartupOptions(true, true);

    const MediaInfo info = mediainfo(QStringLiteral("music/长.wav"), settings, bells, player);

    QCOMPARE(info.fileLine, QStringLiteral("文件：") + wav);
    // Rounding 59.9 s would give 1分0秒 here.
    QCOMPARE(info.lengthLine, QStringLiteral("  曲长：0分59秒"));
    QCOMPARE(player.playState(), int(MediaPlayer::Stopped));
    QCOMPARE(player.file(), QString());
    // The volume is not put back after measuring, so a player that has measured stays muted until
    // its volume is set again.
    QCOMPARE(player.volume(), -6000);
}

// formatlength() leaves out the closing 秒, which the length line in mediainfo() carries. Minutes
// are not turned into hours: 3600 s gives 60分0.
void MediaInfoTest::formatlengthMinutesAndSeconds_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << 0 << "0分0";
    QTest::newRow("59") << 59 << "0分59";
    QTest::newRow("60") << 60 << "1分0";
    QTest::newRow("185") << 185 << "3分5";
    QTest::newRow("one hour") << 3600 << "60分0";
    // 40000 is above 32767, the largest signed 16-bit value: 666 * 60 = 39960, which leaves 40 s.
    QTest::newRow("beyond 16 bits") << 40000 << "666分40";
}

void MediaInfoTest::formatlengthMinutesAndSeconds()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(formatlength(seconds), text);
}

QTEST_GUILESS_MAIN(MediaInfoTest)
#include "tst_mediainfo.moc"
