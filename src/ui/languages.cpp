/*
 * Sets the default locale and installs one translator per call. The locale is changed first and
 * stays changed even when the translation then fails to load.
 */
#include "languages.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Languages {

namespace {

bool load(QTranslator *translator, const QString &file, const QString &folder)
{
    // The application keeps only a pointer to an installed translator, so owner must live as long
    // as the translation is wanted.
    if (translator->load(file, folder) && QCoreApplication::installTranslator(translator))
        return true;
    qWarning().noquote() << "translation" << file << "in" << folder << "could not be loaded";
    delete translator;
    return false;
}

} // namespace

bool install(const QString &language, QObject *owner)
{
    const QLocale locale(language);
    QLocale::setDefault(locale);
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Qt's own texts are English already, so only the program's need translating here; other
    // languages take the Chinese branch.
    if (language == QStringLiteral("en"))
        return load(new QTranslator(owner), QStringLiteral("zorvane-bell_en"),
                    QStringLiteral(":/i18n"));
    // Qt's own buttons (Yes, No, Cancel) in Chinese; the program's texts are the sources.
    return load(new QTranslator(owner), QStringLiteral("qtbase_zh_CN"), qtFolder);
}

} // namespace Languages
