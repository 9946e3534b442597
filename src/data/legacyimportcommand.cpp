/*
 * Runs the two command-line forms and turns each outcome into an exit status. run() looks at the
 * raw arguments and hands over to the child's reading mode or to the import, or returns nothing.
 * The import finds the program folder, takes its instance lock, lets LegacyImport do the work,
 * then prints the result and logs a success. The reading mode prepares its output descriptors
 * before AccessReader touches the file.
 */
#include "legacyimportcommand.h"

#include "accessreader.h"
#include "common/apppaths.h"
#include "common/singleinstance.h"
#include "common/systemclock.h"
#include "common/systemlog.h"
#include "dataschema.h"
#include "legacyimport.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace LegacyImportCommand {
namespace {

constexpr const char *ImportSwitch = "--import-legacy";

enum Status { Imported = 0, NotImported = 1, Usage = 2 };

void print(std::FILE *stream, const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stream);
    std::fflush(stream);
}

// libmdb writes stray lines to standard output while it reads some damaged
// files: the document goes to a descriptor of its own, the strays to stderr.
int readAccessFile(const char *path)
{
    // Text still buffered for stdout must leave before the descriptor changes, or it would come
    // out on stderr.
    std::fflush(stdout);
    // out keeps the real standard output, which the parent reads, before descriptor 1 is pointed
    // at stderr. The order matters: after dup2 the original could no longer be reached through
    // STDOUT_FILENO.
    const int out = ::dup(STDOUT_FILENO);
    if (out < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        return NotImported;
    QStringList names;
    for (const DataSchema::Table &table : DataSchema::tables())
        names << table.name;
    const int status = AccessReader::dump(path, names, out);
    ::close(out);
    return status;
}

int importLegacy(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QLatin1String(ImportSwitch));
    // A missing file name and a following switch are both usage errors: "--import-legacy --home
    // DIR" names no file, so "--home" is not taken for one.
    if (at + 1 >= arguments.size() || arguments.at(at + 1).startsWith(QLatin1String("--"))) {
        print(stderr,
              QStringLiteral("用法：zorvane-bell --import-legacy 旧版数据文件 --home 程序文件夹"));
        return Usage;
    }
    const QString source = QFileInfo(arguments.at(at + 1)).absoluteFilePath();
    const QString folder =
        AppPaths::resolveProgramFolder(arguments, QCoreApplication::applicationDirPath());
    const QString dataPath = AppPaths::join(folder, QStringLiteral("data.dat"));

    // A program running in that folder keeps data.dat open: it is not changed under it.
    SingleInstance instance(folder);
    // Taken before the import looks at data.dat. instance is a local of the whole function, so it
    // outlives both the import and the log entry.
    if (!instance.tryLock()) {
        print(stderr, QStringLiteral("没有导入“%1”：程序正在文件夹“%2”中运行，请先退出程序。")
                          .arg(source, folder));
        return NotImported;
    }

    const LegacyImport::Result result =
        LegacyImport(LegacyImport::ownReader()).importFile(source, dataPath);
    if (!result.imported) {
        print(stderr, QStringLiteral("没有导入“%1”：%2。").arg(source, result.reason));
        return NotImported;
    }
    print(stdout, QStringLiteral("已从“%1”导入 %2，存入“%3”；原文件原样保存为“%4”。")
                      .arg(source, result.counts(), result.dataPath, result.keptPath));
    // The day's log file of the program folder keeps it with the day's other changes.
    SystemClock clock;
    // The log is given a pointer to the clock, so the clock is declared first and destroyed last.
    SystemLog log(&clock);
    log.keepFiles(folder);
    log.addChange(QStringLiteral("导入"),
                  QStringLiteral("从旧版数据文件“%1”导入 %2").arg(source, result.counts()));
    return Imported;
}

} // namespace

std::optional<int> run(int argc, char *argv[])
{
    // The reading mode needs exactly one argument after its switch and is checked first, without
    // creating a QCoreApplication.
    if (argc == 3 && std::strcmp(argv[1], AccessReader::Switch) == 0)
        return readAccessFile(argv[2]);
    // The import switch may stand anywhere, so "--home DIR --import-legacy FILE" works too.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], ImportSwitch) == 0)
            return importLegacy(argc, argv);
    }
    return std::nullopt;
}

} // namespace LegacyImportCommand
