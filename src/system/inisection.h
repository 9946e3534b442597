#pragma once

#include <QByteArray>

#include <utility>
#include <vector>

// INI-style configuration texts of other programs (display managers, desktop
// settings): keys set in one section, every other line, comment and key kept
// as it was.
namespace IniSection {

using Keys = std::vector<std::pair<QByteArray, QByteArray>>;

// text with each key of keys set to its value in [section]; a missing key is
// added at the end of the section, a missing section at the end of the text.
QByteArray withKeys(const QByteArray &text, const QByteArray &section, const Keys &keys);
// The value of key in [section], "" when it is not there.
QByteArray value(const QByteArray &text, const QByteArray &section, const QByteArray &key);
// text without key in [section].
QByteArray withoutKey(const QByteArray &text, const QByteArray &section, const QByteArray &key);

} // namespace IniSection
