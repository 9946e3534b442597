#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct AppState;
class Clock;
class SystemLog;

// Turns a folder target into a playlist the player can open: collects the
// folder's music files (and its subfolders' when IncludeSubfolders is 1),
// shuffles them unless PlayInOrder is 1, and writes them to temp1.m3u or
// temp2.m3u in the program folder, alternately, so the list that is playing
// is never the one being rewritten. The player is handed the list in memory
// (PlaylistReader::hold): a playlist that cannot be written still plays.
// One instance lives for the whole run.
class FolderPlaylist final
{
public:
    // A uniform number in [0, 1).
    using RandomSource = std::function<float()>;

    // At most this many subfolders of one folder are searched.
    static constexpr int MaxSubfolders = 108;

    FolderPlaylist(const AppState &state, Clock &clock, SystemLog &log);

    // The playlist path, or "" when the folder holds no accepted file (then a
    // line "：<folder> 未发现音乐文件！" is logged and the playlist due next is
    // left empty). A file that cannot be written is logged ("写入失败！") and
    // the path still returned: it plays from memory. One trailing "\" or "/"
    // of folder is ignored.
    QString makeplaylist(const QString &folder);

    // Appends the accepted files of folder (and of its plain subfolders, depth
    // first, when IncludeSubfolders is 1) to FolderFiles. Entries are taken in
    // name order; a folder that cannot be listed contributes nothing.
    void scanfolder(const QString &folder);

    // True for names ending, in any case, in .mid, .wav, .mp3 or .midi.
    static bool scanfilter(const QString &name);
    // text without trailing NUL characters and blanks.
    static QString trimname(const QString &text);

    // Reorders FolderFiles: each position in turn swaps with the one
    // randomslot() picks.
    void shuffleplaylist();
    // A random percentage for one swap; its range grows with the day of the
    // month: always 0 on the 1st, 0 .. 99 from the 28th.
    qint16 randomslot();

    // The playlist written last ("" before the first build).
    QString playlistPath() const { return m_playlistPath; }
    // The paths collected by scanfolder (empty between builds).
    const QStringList &folderFiles() const { return m_folderFiles; }
    void clearFolderFiles() { m_folderFiles.clear(); }

    // The default source is seeded once, with a constant: every run repeats
    // the same sequence of draws, never seeded from the clock.
    void setRandomSource(RandomSource source) { m_random = std::move(source); }

private:
    qint16 randomslot(int dayOfMonth);
    QString nextPlaylistPath() const;
    bool writePlaylist() const;

    const AppState &m_state;
    Clock &m_clock;
    SystemLog &m_log;
    RandomSource m_random;
    QStringList m_folderFiles;
    QString m_playlistPath;
};
