// Reading play targets: bell names to keys, relative and Windows-written
// paths, program arguments after " /", and the kind of what a path names.
#include "playback/playtarget.h"
#include "settings/inifile.h"
#include "targettree.h"

#include <QtTest>

using PlayTarget::Kind;

// All slots share one tree, and what one of them creates stays for the later ones. Files are
// therefore made in the _data slots, which run before their rows, and a slot that needs certain
// bell names writes the ini file itself first.
class TargetPathsTest final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fullpathMakesAbsolute_data();
    void fullpathMakesAbsolute();
    void parseClassifies_data();
    void parseClassifies();
    void tobellkeyStoredForm_data();
    void tobellkeyStoredForm();
    void tobellkeyReadsNamesOnEveryCall();
    void splitprogramGivesPathAndArguments_data();
    void splitprogramGivesPathAndArguments();

private:
    TargetTree m_tree;
};

// No row creates a file here: fullpath works on the text alone. Backslashes become slashes in
// relative and Linux paths, while a drive letter or a leading double backslash leaves the text as
// it was.
void TargetPathsTest::fullpathMakesAbsolute_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // "~" stands for the program folder

    QTest::newRow("empty") << ""
                           << "";
    // Blanks count as no target. Joining them to the program folder would name the folder itself,
    // which is a valid target of another kind.
    QTest::newRow("blanks") << "   "
                            << "";
    QTest::newRow("bare name") << "上课铃.wav"
                               << "~/上课铃.wav";
    QTest::newRow("windows relative") << "music\\班歌\\a.mp3"
                                      << "~/music/班歌/a.mp3";
    QTest::newRow("linux relative") << "music/a.mp3"
                                    << "~/music/a.mp3";
    QTest::newRow("linux absolute") << "/srv/bells/a.wav"
                                    << "/srv/bells/a.wav";
    QTest::newRow("absolute with backslashes") << "/srv/bells\\old\\a.wav"
                                               << "/srv/bells/old/a.wav";
    QTest::newRow("drive path unchanged") << "C:\\music\\a.wav"
                                          << "C:\\music\\a.wav";
    QTest::newRow("drive without backslash") << "d:a.wav"
                                             << "d:a.wav";
    QTest::newRow("network path unchanged") << "\\\\server\\share\\a.wav"
                                            << "\\\\server\\share\\a.wav";
}

void TargetPathsTest::fullpathMakesAbsolute()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The root is known only at run time, so it is put in here. An empty expectation has no "~"
    // and stays empty.
    expected.replace(QLatin1Char('~'), m_tree.root());
    QCOMPARE(PlayTarget::fullpath(text), expected);
}

void TargetPathsTest::parseClassifies_data()
{
    // If the tree could not be made, this leaves the function before a row is added, so no row is
    // judged against files that don't exist.
    QVERIFY(m_tree.isValid());
    for (const char *name :
         {"music/a.wav", "music/B.MP3", "music/c.Mid", "music/d.midi", "music/e.wma", "music/f.asf",
          "music/g.wax", "music/h.m3u", "music/notes.txt", "music/xmidi", "tools/run.sh",
          "tools/SETUP.EXE", "tools/x.bat", "tools/y.com", "music/班歌/校歌.mp3"})
        m_tree.file(QString::fromUtf8(name));
    m_tree.gbkFile(QStringLiteral("音乐/周末/上课.wav"));
    m_tree.folder(QStringLiteral("music/.hidden"));
    m_tree.readOnlyFolder(QStringLiteral("music/readonly"));
    m_tree.readOnlyFolder(QStringLiteral("music/.hiddenreadonly"));
    // Two links lead to the same folder, one with a sound's extension and one without, and a third
    // leads to a real sound file. The rows below show which of these the name decides.
    m_tree.link(QStringLiteral("music/linked"), m_tree.path(QStringLiteral("music/班歌")));
    m_tree.link(QStringLiteral("music/linked.wav"), m_tree.path(QStringLiteral("music/班歌")));
    m_tree.link(QStringLiteral("music/alias.mp3"), m_tree.path(QStringLiteral("music/a.wav")));

    QTest::addColumn<QString>("target");
    // The kind travels as an int, so the enum need not be known to Qt's meta-type system.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("examined"); // "~" stands for the program folder

    QTest::newRow("empty") << "" << int(Kind::Missing) << "";
    // A missing target still reports the path that was looked at, with its separators converted.
    QTest::newRow("missing") << "music\\nothing.wav" << int(Kind::Missing) << "~/music/nothing.wav";
    QTest::newRow("wav, windows path") << "music\\a.wav" << int(Kind::Sound) << "~/music/a.wav";
    QTest::newRow("capital extension") << "music/B.MP3" << int(Kind::Sound) << "~/music/B.MP3";
    QTest::newRow("mid") << "music/c.Mid" << int(Kind::Sound) << "~/music/c.Mid";
    QTest::newRow("midi") << "music/d.midi" << int(Kind::Sound) << "~/music/d.midi";
    QTest::newRow("wma") << "music/e.wma" << int(Kind::Sound) << "~/music/e.wma";
    QTest::newRow("asf") << "music/f.asf" << int(Kind::Sound) << "~/music/f.asf";
    QTest::newRow("wax") << "music/g.wax" << int(Kind::Sound) << "~/music/g.wax";
    QTest::newRow("m3u") << "music/h.m3u" << int(Kind::Sound) << "~/music/h.m3u";
    // notes.txt and xmidi both exist. Missing therefore also covers files of a kind that can't be
    // used, and "midi" counts as an extension only after a dot.
    QTest::newRow("text document")
        << "music/notes.txt" << int(Kind::Missing) << "~/music/notes.txt";
    QTest::newRow("midi without dot") << "music/xmidi" << int(Kind::Missing) << "~/music/xmidi";
    QTest::newRow("absolute chinese") << m_tree.path(QStringLiteral("music/班歌/校歌.mp3"))
                                      << int(Kind::Sound) << "~/music/班歌/校歌.mp3";
    // The examined path has no trailing separator, whichever way the target ended.
    QTest::newRow("folder, trailing backslash")
        << "music\\班歌\\" << int(Kind::Folder) << "~/music/班歌";
    QTest::newRow("folder, trailing slash") << "music/班歌/" << int(Kind::Folder) << "~/music/班歌";
    QTest::newRow("folder, absolute")
        << m_tree.path(QStringLiteral("music")) << int(Kind::Folder) << "~/music";
    // Names unpacked from a Windows archive are GBK bytes on disk.
    QTest::newRow("file named in GBK")
        << "音乐\\周末\\上课.wav" << int(Kind::Sound) << "~/音乐/周末/上课.wav";
    // The path comes back as readable text, not as the GBK bytes, so it compares equal to what the
    // user typed.
    QTest::newRow("folder named in GBK") << "音乐\\周末\\" << int(Kind::Folder) << "~/音乐/周末";
    QTest::newRow("hidden folder") << "music\\.hidden\\" << int(Kind::Folder) << "~/music/.hidden";
    QTest::newRow("read-only folder")
        << "music/readonly" << int(Kind::Folder) << "~/music/readonly";
    // A folder we may not write has no further attribute: it is hidden, no more.
    QTest::newRow("hidden read-only folder")
        << "music/.hiddenreadonly" << int(Kind::Folder) << "~/music/.hiddenreadonly";
    // A link to a folder is not taken as a folder, but in the next row the .wav in the link's name
    // is enough for Sound, although it leads to the same place.
    QTest::newRow("link to folder") << "music/linked\\" << int(Kind::Missing) << "~/music/linked";
    QTest::newRow("link to folder, sound name")
        << "music/linked.wav" << int(Kind::Sound) << "~/music/linked.wav";
    QTest::newRow("link to sound file")
        << "music/alias.mp3" << int(Kind::Sound) << "~/music/alias.mp3";
    QTest::newRow("shell script") << "tools\\run.sh" << int(Kind::Program) << "~/tools/run.sh";
    QTest::newRow("exe in capitals")
        << "tools/SETUP.EXE" << int(Kind::Program) << "~/tools/SETUP.EXE";
    QTest::newRow("bat") << "tools/x.bat" << int(Kind::Program) << "~/tools/x.bat";
    QTest::newRow("com") << "tools/y.com" << int(Kind::Program) << "~/tools/y.com";
    // The path ends at the first blank followed by a slash, so "tools\run.sh /s /t 30" is looked
    // up as tools/run.sh. In the next row all four blanks before the slash are left out of the
    // path.
    QTest::newRow("program with arguments")
        << "tools\\run.sh /s /t 30" << int(Kind::Program) << "~/tools/run.sh";
    QTest::newRow("arguments after many blanks")
        << "tools/x.bat    /q" << int(Kind::Program) << "~/tools/x.bat";
    // Without a blank the slash separates folders: tools/x.bat/q names nothing.
    QTest::newRow("slash without blank")
        << "tools/x.bat/q" << int(Kind::Missing) << "~/tools/x.bat/q";
    QTest::newRow("sound with junk after slash")
        << "music/a.wav /junk" << int(Kind::Sound) << "~/music/a.wav";
    QTest::newRow("drive path") << "C:\\music\\a.wav" << int(Kind::Missing) << "C:\\music\\a.wav";
}

void TargetPathsTest::parseClassifies()
{
    QFETCH(QString, target);
    QFETCH(int, kind);
    QFETCH(QString, examined);
    examined.replace(QLatin1Char('~'), m_tree.root());

    // Examined once, the target carries its kind and the path examined on,
    // and only a program carries arguments ("a.wav /junk" plays the sound,
    // no more).
    const PlayTarget::Parsed parsed = PlayTarget::parse(target);
    QCOMPARE(int(parsed.kind), kind);
    QCOMPARE(parsed.path, examined);
    QCOMPARE(parsed.path, examined);
    QCOMPARE(parsed.full, PlayTarget::fullpath(target));
    // For a program both functions must split the text alike. For the other kinds the list has to
    // be empty, even when the target has text after " /".
    QCOMPARE(parsed.arguments, kind == int(Kind::Program)
                                   ? PlayTarget::splitprogram(target).arguments
                                   : QStringList());
}

void TargetPathsTest::tobellkeyStoredForm_data()
{
    // The names are chosen for the edge cases: 2 and 3 are the same, 4 differs from a row's text
    // only by case, 5 is empty and 10 has two digits.
    m_tree.writeIni(QStringLiteral("[bellname]\r\nbellname1=上课\r\nbellname2=下课\r\n"
                                   "bellname3=下课\r\nbellname4=Ring\r\nbellname5=\r\n"
                                   "bellname6=六\r\nbellname7=七\r\nbellname8=八\r\n"
                                   "bellname9=九\r\nbellname10=十\r\n"));

    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("display name") << "上课"
                                  << "bell1";
    QTest::newRow("tenth bell") << "十"
                                << "bell10";
    QTest::newRow("same name twice: lower number") << "下课"
                                                   << "bell2";
    QTest::newRow("name case matters") << "ring"
                                       << "ring";
    QTest::newRow("name exact case") << "Ring"
                                     << "bell4";
    // An empty text equals the empty bellname5, so it becomes bell5 and does not stay empty.
    QTest::newRow("empty text: first empty name") << ""
                                                  << "bell5";
    // The name is compared without trimming, and text that matches no name comes back with its
    // blank still in front.
    QTest::newRow("name with blanks is no name") << " 上课"
                                                 << " 上课";
    QTest::newRow("no slash unchanged") << "music\\a.wav"
                                        << "music\\a.wav";
    QTest::newRow("linux path unchanged") << "/srv/music/a.wav"
                                          << "/srv/music/a.wav";
    // Stored text keeps its backslashes, but the three blanks before the arguments shrink to one
    // and the blank at the end goes.
    QTest::newRow("program keeps arguments") << "tools\\run.sh   /s /t 30 "
                                             << "tools\\run.sh /s /t 30";
    QTest::newRow("exe in capitals") << "C:\\Tools\\SETUP.EXE /quiet"
                                     << "C:\\Tools\\SETUP.EXE /quiet";
    QTest::newRow("bat") << "/opt/x.bat /q"
                         << "/opt/x.bat /q";
    QTest::newRow("com") << "y.com /1"
                         << "y.com /1";
    // What follows " /" is kept for the program extensions above and cut for a sound or a folder,
    // where it has no use.
    QTest::newRow("sound loses what follows") << "/srv/music/a.mp3 /junk"
                                              << "/srv/music/a.mp3";
    QTest::newRow("folder loses what follows") << "music\\班歌\\ /x"
                                               << "music\\班歌\\";
    QTest::newRow("slash without blank unchanged") << "tools/x.exe/q"
                                                   << "tools/x.exe/q";
}

void TargetPathsTest::tobellkeyStoredForm()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The names are read from the file that the _data slot wrote, through a new IniFile for each
    // row.
    IniFile settings(m_tree.iniPath());
    QCOMPARE(PlayTarget::tobellkey(text, settings), expected);
}

// Two names move while the same IniFile stays open. After the writes 上课 belongs to number 7 and 预备
// to number 1, so a list of names remembered from the first call would still answer bell1 for 上课.
void TargetPathsTest::tobellkeyReadsNamesOnEveryCall()
{
    m_tree.writeIni(QStringLiteral("[bellname]\r\nbellname1=上课\r\n"));
    IniFile settings(m_tree.iniPath());
    QCOMPARE(PlayTarget::tobellkey(QStringLiteral("上课"), settings), QStringLiteral("bell1"));

    settings.writeini(QStringLiteral("bellname"), QStringLiteral("bellname1"),
                      QStringLiteral("预备"));
    settings.writeini(QStringLiteral("bellname"), QStringLiteral("bellname7"),
                      QStringLiteral("上课"));
    QCOMPARE(PlayTarget::tobellkey(QStringLiteral("上课"), settings), QStringLiteral("bell7"));
    QCOMPARE(PlayTarget::tobellkey(QStringLiteral("预备"), settings), QStringLiteral("bell1"));
}

void TargetPathsTest::splitprogramGivesPathAndArguments_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("program"); // "~" stands for the program folder
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("no arguments") << "tools\\run.sh"
                                  << "~/tools/run.sh" << QStringList();
    // Blanks at both ends are ignored, and the remaining arguments are split at blanks into three.
    QTest::newRow("arguments") << " tools\\run.sh /s /t 30 "
                               << "~/tools/run.sh" << QStringList{"/s", "/t", "30"};
    // Quotes hold an argument with a blank together and are not part of the result.
    QTest::newRow("quoted argument") << "/opt/x.sh /m \"上 课\""
                                     << "/opt/x.sh" << QStringList{"/m", "上 课"};
    // Separators are converted in the program's path only. An argument such as /path:a\b reaches
    // the program as it was typed.
    QTest::newRow("backslashes in arguments kept") << "x.sh /path:a\\b"
                                                   << "~/x.sh" << QStringList{"/path:a\\b"};
}

void TargetPathsTest::splitprogramGivesPathAndArguments()
{
    QFETCH(QString, target);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    program.replace(QLatin1Char('~'), m_tree.root());

    const PlayTarget::ProgramCommand command = PlayTarget::splitprogram(target);
    QCOMPARE(command.program, program);
    QCOMPARE(command.arguments, arguments);
}

// The macro makes a QCoreApplication, so no display is needed. The moc file is included at the end
// because the Q_OBJECT class is defined in this source file and has to be known by then.
QTEST_GUILESS_MAIN(TargetPathsTest)
#include "tst_targetpaths.moc"
