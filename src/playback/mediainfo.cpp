#include "mediainfo.h"

#include "belltable.h"
#include "mediaplayer.h"
#include "playtarget.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int MutedVolume = -6000;

// Whole seconds of the file just set; a length the player cannot tell counts as 0.
int measuredSeconds(const MediaPlayer &player)
{
    const double length = player.length();
    if (!std::isfinite(length) || length <= 0)
        return 0;
    return static_cast<int>(std::min(length, 2147483647.0));
}

} // namespace

MediaInfo mediainfo(const QString &target, IniFile &settings, const BellTable &bells,
                    MediaPlayer &player)
{
    QString t = PlayTarget::tobellkey(target.trimmed(), settings);
    player.stop();
    player.setVolume(MutedVolume);
    if (const int bell = BellTable::number(t))
        t = bells.path(bell);

    MediaInfo info;
    info.kind = PlayTarget::filekind(t);
    switch (info.kind) {
    case PlayTarget::Sound:
        player.setFile(t);
        info.fileLine = QStringLiteral("文件：") + t;
        info.lengthLine = QStringLiteral("  曲长：") + formatlength(measuredSeconds(player)) +
                          QStringLiteral("秒");
        break;
    case PlayTarget::Folder:
        info.fileLine = QStringLiteral("文件夹：") + t;
        info.lengthLine = QStringLiteral("曲长：无");
        break;
    case PlayTarget::Program:
        info.fileLine = QStringLiteral("文件：") + t;
        info.lengthLine = QStringLiteral("  曲长：无");
        break;
    default:
        info.fileLine = QStringLiteral("文件：找不到该文件!");
        info.lengthLine = QStringLiteral("  曲长：无");
        break;
    }
    player.stop();
    player.setFile(QString());
    return info;
}

QString formatlength(int seconds)
{
    const int minutes = seconds / 60;
    return QString::number(minutes) + QStringLiteral("分") +
           QString::number(seconds - 60 * minutes);
}
