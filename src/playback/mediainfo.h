#pragma once

#include <QString>

class BellTable;
class IniFile;
class MediaPlayer;

// What a schedule record's target is and how long it plays, for the plan
// grid's "查看音乐信息" and the record editor's tooltip.
struct MediaInfo
{
    QString fileLine;   // begins "文件：" or "文件夹："
    QString lengthLine; // contains "曲长："
    qint16 kind = 0;    // a PlayTarget::Kind: 0 missing, 1 sound, 2 folder, -1 program
};

// Classifies target (a bell's display name or a path, as the grid shows it)
// and, for a sound file or playlist, measures its length on the measuring
// player (BellContext::measuringPlayer), muted at -6000, which is left
// stopped and without a file. A display name is looked up in settings.
MediaInfo mediainfo(const QString &target, IniFile &settings, const BellTable &bells,
                    MediaPlayer &measuringPlayer);

// Whole minutes, "分" and the seconds left: 185 gives "3分5".
QString formatlength(int seconds);
