/*
 * Builds the translated version label from the build's three version numbers.
 */
#include "appstate.h"

#include <QCoreApplication>

QString versionText()
{
    return QCoreApplication::translate("AppState", "版本:%1.%2.%3")
        .arg(BELL_VERSION_MAJOR)
        .arg(BELL_VERSION_MINOR)
        .arg(BELL_VERSION_PATCH);
}
