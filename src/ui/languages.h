#pragma once

#include <QString>

class QObject;

// The language of the windows. The texts in the sources are the Chinese
// ones, shown as they are; English comes from the translation built into the
// program.
namespace Languages {

// Installs the translators of language ("zh_CN" or "en"), owned by owner, and
// makes it the default locale, so dates and numbers follow it. False, with a
// log line, when a translation could not be loaded.
bool install(const QString &language, QObject *owner);

} // namespace Languages
