/*
 * Resolves a schedule target to a path, classifies it and builds the two display lines, asking the
 * player for a length only when the target is a sound. The player is stopped and muted before
 * setFile, which may start playback, then stopped and emptied; its volume stays muted.
 */
#include "mediainfo.h"

#include "belltable.h"
#include "mediaplayer.h"
#include "playtarget.h"

#include <QCoreApplication>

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
    // The cap keeps the cast within int range; fractions are cut, so 185.9 gives 185.
    return static_cast<int>(std::min(length, 2147483647.0));
}

} // namespace

MediaInfo mediainfo(const QString &target, IniFile &settings, const BellTable &bells,
                    MediaPlayer &player)
{
    QString t = PlayTarget::tobellkey(target.trimmed(), settings);
    player.stop();
    player.setVolume(MutedVolume);
    // A nonzero number is replaced by that bell's path; with 0, t is parsed as it stands.
    if (const int bell = BellTable::number(t))
        t = bells.path(bell);

    const PlayTarget::Parsed parsed = PlayTarget::parse(t);
    t = parsed.path; // what was examined: the lines name it
    MediaInfo info;
    info.kind = parsed.kind;
    switch (info.kind) {
    case PlayTarget::Sound:
        player.setFile(t);
        info.fileLine = QCoreApplication::translate("MediaInfo", "文件：%1").arg(t);
        // A player still measuring answers 0, so a slow playlist can show 0分0 here.
        info.lengthLine = QCoreApplication::translate("MediaInfo", "  曲长：%1秒")
                              .arg(formatlength(measuredSeconds(player)));
        break;
    case PlayTarget::Folder:
        info.fileLine = QCoreApplication::translate("MediaInfo", "文件夹：%1").arg(t);
        info.lengthLine = QCoreApplication::translate("MediaInfo", "曲长：无");
        break;
    case PlayTarget::Program:
        info.fileLine = QCoreApplication::translate("MediaInfo", "文件：%1").arg(t);
        info.lengthLine = QCoreApplication::translate("MediaInfo", "  曲长：无");
        break;
    default:
        info.fileLine = QCoreApplication::translate("MediaInfo", "文件：找不到该文件!");
        info.lengthLine = QCoreApplication::translate("MediaInfo", "  曲长：无");
        break;
    }
    player.stop();
    player.setFile(QString());
    return info;
}

QString formatlength(int seconds)
{
    const int minutes = seconds / 60;
    // Seconds are not zero-padded: 65 gives 1分5.
    return QCoreApplication::translate("MediaInfo", "%1分%2")
        .arg(minutes)
        .arg(seconds - 60 * minutes);
}
