#include "appstate.h"

QString versionText()
{
    return QStringLiteral("版本:%1.%2.%3")
        .arg(BELL_VERSION_MAJOR)
        .arg(BELL_VERSION_MINOR)
        .arg(BELL_VERSION_PATCH);
}
