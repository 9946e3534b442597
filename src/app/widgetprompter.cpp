/*
 * Asks the user through Qt's own message boxes and file dialogs, or answers by itself when the
 * automatic mode is on. Each of the three questions tests that mode first, so no window is created
 * in it. Otherwise message() maps the buttons to Qt's and the result back, while openFile() and
 * browseFolder() share createFileDialog() and return an empty string when nothing was chosen.
 * FileColumns sits between the dialog's file model and its view to reword the detail columns.
 */
#include "widgetprompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QMessageBox>
#include <QTreeView>

#include <cstdio>

namespace {

// Being set is enough, even to an empty or unknown value.
bool autoAnswering()
{
    return qEnvironmentVariableIsSet("ZORVANE_AUTOANSWER");
}

Prompter::Answer autoAnswer(const QString &text, const QString &title, Prompter::Buttons buttons)
{
    // Both texts go into one arg() call, so a "%2" inside the title is not replaced by the
    // message.
    const QByteArray line = QStringLiteral("prompt: %1: %2\n").arg(title, text).toUtf8();
    std::fputs(line.constData(), stderr);
    // Flushed at once, so a process reading the stream sees the prompt before the program goes on.
    std::fflush(stderr);
    const QString wanted = qEnvironmentVariable("ZORVANE_AUTOANSWER").toLower();
    // Case is ignored, and a value that does not fit the buttons gives the first one: "cancel"
    // answers a yes/no question with Yes and an OK/Cancel one with Cancel.
    switch (buttons) {
    case Prompter::Buttons::Ok:
        return Prompter::Answer::Ok;
    case Prompter::Buttons::YesNo:
        return wanted == QLatin1String("no") ? Prompter::Answer::No : Prompter::Answer::Yes;
    case Prompter::Buttons::OkCancel:
        return wanted == QLatin1String("cancel") ? Prompter::Answer::Cancel : Prompter::Answer::Ok;
    }
    return Prompter::Answer::Ok;
}

QMessageBox::StandardButtons standardButtons(Prompter::Buttons buttons)
{
    switch (buttons) {
    case Prompter::Buttons::Ok:
        return QMessageBox::Ok;
    case Prompter::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Prompter::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

Prompter::Answer toAnswer(int button)
{
    switch (button) {
    case QMessageBox::Yes:
        return Prompter::Answer::Yes;
    case QMessageBox::No:
        return Prompter::Answer::No;
    case QMessageBox::Ok:
        return Prompter::Answer::Ok;
    // Takes Cancel and any result not listed above.
    default:
        return Prompter::Answer::Cancel;
    }
}

// The detail columns of the file dialog as Windows shows them, in the
// language of the windows: sizes in whole kilobytes, the kind, the date.
class FileColumns final : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
        // Other roles, such as icons and alignment, and the name column pass through unchanged, as
        // does everything when the source is not a file system model.
        if (role != Qt::DisplayRole || index.column() == 0 || !files)
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        const QLocale language; // the one chosen at start
        switch (index.column()) {
        // Adding 1023 before the division rounds up: 1025 bytes give 2048 / 1024 = 2 KB, 1024
        // bytes give 1 KB and an empty file 0 KB. Folders show no size.
        case 1:
            if (info.isDir())
                return QString();
            // Whole kilobytes rounded up, as the Windows explorer counts them.
            return language.toString((info.size() + 1023) / 1024) + QStringLiteral(" KB");
        case 2:
            if (info.isDir())
                return WidgetPrompter::tr("文件夹");
            // The suffix is what follows the last dot, so "bell.wav" reads "WAV 文件" and "a.tar.gz"
            // reads "GZ 文件".
            return info.suffix().isEmpty()
                       ? WidgetPrompter::tr("文件")
                       : WidgetPrompter::tr("%1 文件").arg(info.suffix().toUpper());
        case 3:
            return language.toString(info.lastModified(), WidgetPrompter::tr("yyyy/M/d H:mm"));
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

} // namespace

// The caller owns the dialog even when it has a parent; deleting it also removes it from that
// parent. With folders set, the filter is ignored.
std::unique_ptr<QFileDialog> WidgetPrompter::createFileDialog(QWidget *parent, const QString &title,
                                                              const QString &folder,
                                                              const QString &filter, bool folders)
{
    auto dialog = std::make_unique<QFileDialog>(parent, title, folder);
    // The proxy model and the column widths below work only on Qt's own dialog, not on the
    // desktop's.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setLocale(QLocale()); // the language chosen at start, whatever the desktop's
    if (folders) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setOption(QFileDialog::HideNameFilterDetails);
        dialog->setNameFilter(toQtFilter(filter));
    }
    dialog->setViewMode(QFileDialog::Detail);
    // The dialog makes its file system model the proxy's source, which is where FileColumns reads
    // sizes and dates. The proxy is the dialog's child and is deleted with it.
    dialog->setProxyModel(new FileColumns(dialog.get()));
    dialog->resize(900, 540);
    // This looks up the view by the name Qt gives it inside the dialog; if it is not found, the
    // default widths remain. The four widths add up to 760 of the 900 pixels.
    if (auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"))) {
        const QList<int> widths{380, 100, 130, 150}; // name, size, type, date
        for (int column = 0; column < widths.size(); ++column)
            view->header()->resizeSection(column, widths.at(column));
    }
    return dialog;
}

QString WidgetPrompter::programTitle()
{
    return tr("Zorvane音乐打铃系统");
}

Prompter::Answer WidgetPrompter::message(const QString &text, const QString &title, Buttons buttons)
{
    // Settled before the automatic answer, so the line written to standard error carries the
    // program's title too.
    const QString shownTitle = title.isEmpty() ? programTitle() : title;
    if (autoAnswering())
        return autoAnswer(text, shownTitle, buttons);

    QMessageBox box(QMessageBox::NoIcon, shownTitle, text, standardButtons(buttons),
                    QApplication::activeWindow());
    // Closing the box with Escape or its close button means "no".
    if (buttons == Buttons::YesNo)
        box.setEscapeButton(QMessageBox::No);
    return toAnswer(box.exec());
}

QString WidgetPrompter::openFile(const QString &title, const QString &filter,
                                 const QString &initialFolder)
{
    // Looks like a cancelled dialog to the caller, which has to take an empty string as "nothing
    // chosen".
    if (autoAnswering())
        return QString();
    const auto dialog =
        createFileDialog(QApplication::activeWindow(), title, initialFolder, filter, false);
    if (dialog->exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string for an empty list, where at(0) would be out of range.
    return dialog->selectedFiles().value(0);
}

QString WidgetPrompter::browseFolder(const QString &title, const QString &initialFolder)
{
    if (autoAnswering())
        return QString();
    const auto dialog =
        createFileDialog(QApplication::activeWindow(), title, initialFolder, QString(), true);
    if (dialog->exec() != QDialog::Accepted)
        return QString();
    return dialog->selectedFiles().value(0);
}

QString WidgetPrompter::toQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Steps through pairs of description and patterns: "声音|*.mp3; *.wav|全部|*.*" becomes "声音 (*.mp3
    // *.wav);;全部 (*.*)". A last description without patterns is dropped, and a text with no "|"
    // gives an empty filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Empty patterns, as after a trailing ";", are skipped, and blanks around the others are
        // trimmed because Qt separates patterns by blanks.
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pattern : patterns)
            pattern = pattern.trimmed();
        filters.append(QStringLiteral("%1 (%2)").arg(parts.at(i), patterns.join(QLatin1Char(' '))));
    }
    return filters.join(QStringLiteral(";;"));
}
