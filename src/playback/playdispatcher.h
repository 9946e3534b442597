#pragma once

#include "common/bellcontext.h"
#include "playback/folderplaylist.h"

#include <QObject>
#include <QString>

#include <functional>

class BellTable;
class Timer;

// The one entry to playback: every scheduled item, bell button, file play and
// preview passes through playitem. It gates bells on their allow-in-plan tick,
// resolves the target (starting a program instead when it is one), starts the
// player at the item's volume, arms or disarms the stop timer Timer3 and tells
// which row of today's list it played. When the player then reports that the
// sound did not start or broke off, it logs why and tells that row failed.
class PlayDispatcher final : public QObject
{
    Q_OBJECT
public:
    // Position of a play that is no schedule item; it marks no row.
    static constexpr int NotAnItem = 1000;

    // From today's schedule: activeStopTime, the stop time of what plays,
    // which the stop timer watches (written here at every play that reaches
    // the player), and itemCount, the number of today's items.
    PlayDispatcher(const BellContext &context, const BellTable *bells, QString *activeStopTime,
                   const qint16 *itemCount, Timer *stopTimer, QObject *parent = nullptr);

    // target: bell key, file, playlist, folder or program; stoptime "" for none;
    // position: the item's row in today's list, or NotAnItem; volume in percent.
    void playitem(const QString &target, const QString &stoptime, int position, int volume);

    // The path the player is to open, or "" when nothing is to be played (a
    // program was started, or the target is unusable). Logs the outcome.
    QString resolvetarget(const QString &target);

    // Player attenuation in hundredths of a decibel for a volume percent; not clamped.
    static int attenuation(int percent) { return 40 * percent - 4020; }

    // Called before every play that reaches the player: sets the master volume
    // to its locked level again when it is locked and the mixer is available.
    void setLockedVolumeReapply(std::function<void()> reapply)
    {
        m_reapplyLockedVolume = std::move(reapply);
    }

    // The playlists written for folder targets (temp1.m3u / temp2.m3u).
    FolderPlaylist &folderPlaylist() { return m_folderPlaylist; }

Q_SIGNALS:
    // Item `position` of today's list (1 .. Count) went to the player: "已播".
    void itemPlayed(int position);
    // The player could not make that play heard, or it broke off: "失败".
    void itemFailed(int position);

private:
    QString startProgram(const QString &target, const QString &programPath);
    void onPlayFailed(const QString &file, const QString &reason, bool wholePlay);

    BellContext m_context;
    const BellTable *m_bells;
    QString *m_activeStopTime;
    const qint16 *m_itemCount;
    Timer *m_stopTimer;
    int m_playedPosition = NotAnItem; // of what the player got last
    FolderPlaylist m_folderPlaylist;
    std::function<void()> m_reapplyLockedVolume;
};
