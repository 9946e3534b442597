/*
 * Reads the argument list to decide whether to run, show help or show the version, and which
 * language the windows use, and supplies the texts for the two answers. action() and language()
 * scan the list separately, both from index 1 because index 0 is the program's name. Both step
 * over the value of --home, so a folder called "--help" or "--lang" is not taken for an option.
 * Arguments that a scan does not know are passed over silently.
 */
#include "commandline.h"

namespace CommandLine {

Action action(const QStringList &arguments)
{
    // The first help or version option decides: "-v --help" gives Version.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QStringLiteral("--home") || argument == QStringLiteral("--lang")) {
            ++i; // its value (a folder, a language) may be called anything
            continue;
        }
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h"))
            return Action::Help;
        if (argument == QStringLiteral("--version") || argument == QStringLiteral("-v"))
            return Action::Version;
    }
    return Action::Run;
}

QString language(const QStringList &arguments, const QString &desktopLocale)
{
    QString asked;
    // The last --lang wins, since each one overwrites the one before. A --lang at the very end has
    // no value and is ignored, and an empty "--lang=" counts as not given, so the desktop's locale
    // applies in both cases.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QStringLiteral("--home"))
            ++i;
        else if (argument == QStringLiteral("--lang") && i + 1 < arguments.size())
            asked = arguments.at(++i);
        else if (argument.startsWith(QStringLiteral("--lang=")))
            asked = argument.mid(7);
    }
    const QString chosen = asked.isEmpty() ? desktopLocale : asked;
    // The C locale names no language: the program's own texts are shown.
    const bool chinese = chosen.startsWith(QStringLiteral("zh")) || chosen.isEmpty() ||
                         chosen == QStringLiteral("C") || chosen == QStringLiteral("POSIX");
    // Only the prefix is tested: "zh_TW" gives zh_CN, while "de_DE" and an unknown --lang value
    // such as "fr" give en.
    return chinese ? QStringLiteral("zh_CN") : QStringLiteral("en");
}

QString helpText()
{
    return QStringLiteral(
        "用法 Usage: zorvane-bell [--home 文件夹DIR]\n"
        "       zorvane-bell --import-legacy 旧版数据文件FILE [--home 文件夹DIR]\n"
        "\n"
        "Zorvane音乐打铃系统：按计划为学校播放铃声和音乐。\n"
        "Zorvane music bell system: rings the school's bells and music on schedule.\n"
        "\n"
        "  --home DIR     程序文件夹（bell.ini、data.dat、music）\n"
        "                 the program folder (bell.ini, data.dat, music)\n"
        "  --lang zh_CN|en  界面语言，默认随桌面 / the windows' language, else the desktop's\n"
        "  --import-legacy FILE\n"
        "                 导入旧版（Windows 版）的 data.dat 到程序文件夹，然后退出；\n"
        "                 程序须未在该文件夹中运行\n"
        "                 imports the Windows version's data.dat into the program\n"
        "                 folder and exits; the program must not be running there\n"
        "  -h, --help     显示此帮助 / show this help\n"
        "  -v, --version  显示版本 / show the version\n"
        "\n"
        "不给 --home 时：环境变量 ZORVANE_HOME；含有 bell.ini 的可写程序所在文件夹；\n"
        "否则为用户数据文件夹 ~/.local/share/zorvane-bell。\n"
        "Without --home: $ZORVANE_HOME; else the executable's folder when it is writable\n"
        "and holds a bell.ini; else the per-user folder ~/.local/share/zorvane-bell.\n");
}

QString versionLine()
{
    return QStringLiteral("zorvane-bell %1.%2.%3")
        .arg(BELL_VERSION_MAJOR)
        .arg(BELL_VERSION_MINOR)
        .arg(BELL_VERSION_PATCH);
}

} // namespace CommandLine
