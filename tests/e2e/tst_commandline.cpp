// --help and --version of the real program: they print and end at once,
// without a display and without making or reading any folder.
#include "common/commandline.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Tests the parsing of arguments inside the test process, then runs the built program as a child
// and looks at what it leaves behind. Each slot ending in _data fills a table, and Qt Test calls
// the slot of the same name once for each row, which fetches the columns by name. The parsing
// tests call CommandLine directly and need no built program. The last test takes its expected
// output from CommandLine too, so the child must print exactly the text this test was built with.
class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void action_data();
    void action();
    void language_data();
    void language();
    void printsAndTouchesNothing_data();
    void printsAndTouchesNothing();
};

void TestCommandLine::action_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The enum travels as int, which QFETCH and QCOMPARE handle without a metatype or a toString
    // for it.
    QTest::addColumn<int>("expected");
    const int run = int(CommandLine::Action::Run);
    const int help = int(CommandLine::Action::Help);
    const int version = int(CommandLine::Action::Version);
    QTest::newRow("nothing") << QStringList{"zorvane-bell"} << run;
    QTest::newRow("--help") << QStringList{"zorvane-bell", "--help"} << help;
    QTest::newRow("-h") << QStringList{"zorvane-bell", "-h"} << help;
    QTest::newRow("--version") << QStringList{"zorvane-bell", "--version"} << version;
    QTest::newRow("-v after --home")
        << QStringList{"zorvane-bell", "--home", "/x", "-v"} << version;
    // --home takes the next argument as its value even when it looks like an option, so no help is
    // asked for here.
    QTest::newRow("a folder named --help")
        << QStringList{"zorvane-bell", "--home", "--help"} << run;
    // The first argument is the program's name and is not read as an option.
    QTest::newRow("the program's own name") << QStringList{"--help"} << run;
}

void TestCommandLine::action()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, expected);
    QCOMPARE(int(CommandLine::action(arguments)), expected);
}

void TestCommandLine::language_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Chinese desktop") << QStringList{"zorvane-bell"} << "zh_CN"
                                     << "zh_CN";
    QTest::newRow("Taiwanese desktop") << QStringList{"zorvane-bell"} << "zh_TW"
                                       << "zh_CN";
    QTest::newRow("English desktop") << QStringList{"zorvane-bell"} << "en_GB"
                                     << "en";
    // "C" names no language, so the result is Chinese, while a real foreign locale such as en_GB
    // gives English.
    QTest::newRow("C locale") << QStringList{"zorvane-bell"} << "C"
                              << "zh_CN";
    QTest::newRow("--lang en in the C locale") << QStringList{"zorvane-bell", "--lang", "en"} << "C"
                                               << "en";
    QTest::newRow("--lang en on a Chinese desktop")
        << QStringList{"zorvane-bell", "--lang", "en"} << "zh_CN"
        << "en";
    QTest::newRow("--lang=zh_CN on a German desktop")
        << QStringList{"zorvane-bell", "--lang=zh_CN"} << "de_DE"
        << "zh_CN";
    // The first --lang is the value of --home; only the second is the option, and it takes "en".
    QTest::newRow("a folder named --lang")
        << QStringList{"zorvane-bell", "--home", "--lang", "--lang", "en"} << "zh_CN"
        << "en";
    QTest::newRow("--lang without a value") << QStringList{"zorvane-bell", "--lang"} << "zh_CN"
                                            << "zh_CN";
}

void TestCommandLine::language()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, desktop);
    QFETCH(QString, expected);
    QCOMPARE(CommandLine::language(arguments, desktop), expected);
    // A language option, even one without its value, must not keep the program from running
    // normally.
    QCOMPARE(int(CommandLine::action(arguments)), int(CommandLine::Action::Run));
}

void TestCommandLine::printsAndTouchesNothing_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("output");
    QTest::newRow("--version") << "--version" << CommandLine::versionLine() + QLatin1Char('\n');
    QTest::newRow("--help") << "--help" << CommandLine::helpText();
}

void TestCommandLine::printsAndTouchesNothing()
{
    QFETCH(QString, option);
    QFETCH(QString, output);
    // Stands before the skip, so the help text is checked even where no program was built.
    if (option == QStringLiteral("--help")) // every form the program takes
        QVERIFY(output.contains(QStringLiteral("--import-legacy FILE")));
    const QString executable = qEnvironmentVariable("BELL_EXECUTABLE");
    if (executable.isEmpty())
        QSKIP("BELL_EXECUTABLE names no program");

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An inherited display would hide a need for one, and an inherited folder variable could send
    // files outside the temporary home, where the search below would not find them.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "ZORVANE_HOME",
                             "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home.path());
    // The data folder does not exist yet; if the program made it, the search would list it.
    program.start(executable, {option, QStringLiteral("--home"), home.filePath("data")});
    QVERIFY(program.waitForFinished(30000));
    // Comes before the exit code, which means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()), output);
    QCOMPARE(program.readAllStandardError(), QByteArray());

    QStringList made;
    // Hidden entries count too, or a new .config would go unnoticed.
    QDirIterator it(home.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        made << it.next();
    QCOMPARE(made, QStringList());
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
