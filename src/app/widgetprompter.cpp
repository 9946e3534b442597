#include "widgetprompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include <cstdio>

namespace {

bool autoAnswering()
{
    return qEnvironmentVariableIsSet("ZORVANE_AUTOANSWER");
}

Prompter::Answer autoAnswer(const QString &text, const QString &title, Prompter::Buttons buttons)
{
    const QByteArray line = QStringLiteral("prompt: %1: %2\n").arg(title, text).toUtf8();
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
    const QString wanted = qEnvironmentVariable("ZORVANE_AUTOANSWER").toLower();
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
    default:
        return Prompter::Answer::Cancel;
    }
}

} // namespace

QString WidgetPrompter::programTitle()
{
    return QStringLiteral("Zorvane音乐打铃系统");
}

Prompter::Answer WidgetPrompter::message(const QString &text, const QString &title, Buttons buttons)
{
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
    if (autoAnswering())
        return QString();
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, initialFolder,
                                        toQtFilter(filter), nullptr,
                                        QFileDialog::HideNameFilterDetails);
}

QString WidgetPrompter::browseFolder(const QString &title)
{
    if (autoAnswering())
        return QString();
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title);
}

QString WidgetPrompter::toQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pattern : patterns)
            pattern = pattern.trimmed();
        filters.append(QStringLiteral("%1 (%2)").arg(parts.at(i), patterns.join(QLatin1Char(' '))));
    }
    return filters.join(QStringLiteral(";;"));
}
