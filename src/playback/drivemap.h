#pragma once

#include <QString>

#include <array>
#include <optional>

class IniFile;

// Which Linux folder stands for each drive letter of paths written on Windows
// ("D:\音乐\上课.mp3"). The operator names them in bell.ini, section [drives],
// keys C .. Z:
//
//     [drives]
//     D=/srv/school/d
//
// A folder that is not absolute is taken under the program folder. Targets
// stay stored as written; the map is applied when a target is resolved, so
// a drive mapped later works at once. An unmapped drive is simply not found.
class DriveMap final
{
public:
    static QString section() { return QStringLiteral("drives"); }

    // The map as bell.ini holds it now (never written to).
    static DriveMap read(const IniFile &settings);

    // The folder of drive letter (either case), "" when unmapped.
    QString folder(QChar letter) const;
    void setFolder(QChar letter, const QString &folder);

    // "x:\rest" or "x:rest" with x a mapped drive: the drive's folder, then
    // rest with "\" and "/" both made "/" (a program's arguments after " /"
    // are left as they are). Nothing for any other text or an unmapped drive.
    std::optional<QString> resolve(const QString &path) const;

private:
    static std::optional<int> index(QChar letter);

    std::array<QString, 24> m_folders; // C .. Z
};
