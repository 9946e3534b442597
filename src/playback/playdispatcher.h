#pragma once

#include "common/bellcontext.h"
#include "playback/folderplaylist.h"
#include "playback/playrequest.h"
#include "settings/zonetable.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class BellTable;
class MediaPlayer;
class TimedPlay;

// The one entry to playback: every scheduled item, bell button, file play and
// preview passes through it. It gates bells on their allow-in-plan tick,
// resolves the target (starting a program instead when it is one) and hands
// the file to the timed play, which starts the player at the item's volume and
// fades and stops it at its stop time. It tells which row of today's list it
// played; when the player then reports that the sound did not start or broke
// off, the row that failed.
//
// A school with zones rings an item in the zones it names: one player and
// one timed play per output, all started in the same call, each at the
// item's volume with its own stop timer and fade. The default output is the
// program's player.
class PlayDispatcher final : public QObject
{
    Q_OBJECT
public:
    // Position of a play that is no schedule item; it marks no row.
    static constexpr int NotAnItem = PlayRequest::NotAnItem;

    PlayDispatcher(const BellContext &context, const BellTable *bells, QObject *parent = nullptr);

    // The public entry under the name the program has always given it, with
    // its four arguments in their order: target (bell key, file, playlist,
    // folder or program), stoptime ("" for none), position (the item's row in
    // today's list, or NotAnItem) and volume in percent. Plays play(request).
    void playitem(const QString &target, const QString &stoptime, int position, int volume);
    void play(const PlayRequest &request);
    // A network zone (Snapcast) sounds its latency after it is fed: the
    // schedule starts the request there this many ms before its second
    // (0: none of its zones needs it) by playAhead(), and its play() in the
    // second then starts the other zones only.
    int aheadMs(const PlayRequest &request) const;
    void playAhead(const PlayRequest &request);

    // Readies the sound of a request that is due in a few seconds, so that
    // its play only has to start it: a bell or sound file, a playlist's or
    // folder's first entry. A program is never started early, and a bell
    // that may not ring in plans is not prepared. Asking again for the same
    // target and volume keeps what is ready; anything else replaces it.
    void prepare(const PlayRequest &request);
    // Drops what prepare() readied (nothing when nothing is).
    void discardPreparation();

    // The path the player is to open, or "" when nothing is to be played (a
    // program was started, or the target is unusable). Logs the outcome.
    QString resolvetarget(const QString &target);

    // Player attenuation in hundredths of a decibel for a volume percent; not clamped.
    static int attenuation(int percent);

    // Called before every play that reaches the player: sets the master volume
    // to its locked level again when it is locked and the mixer is available.
    void setLockedVolumeReapply(std::function<void()> reapply)
    {
        m_reapplyLockedVolume = std::move(reapply);
    }

    // The same before a play in a zone with an output of its own.
    void setZoneVolumeReapply(std::function<void(const Zone &)> reapply)
    {
        m_reapplyZoneVolume = std::move(reapply);
    }

    // How many items today's list holds now: a position above it marks no row.
    // None until it is given.
    void setItemCount(std::function<int()> count) { m_itemCount = std::move(count); }

    // While an emergency signal sounds nothing else is heard: what plays in
    // any zone stops, and a bell button, a file played by hand or an item is
    // logged ("因紧急信号未播放"), not played.
    void setHeld(bool held);

    // What plays now on the default output, its stop timer and its fade.
    TimedPlay *timedPlay() const { return m_timedPlay; }

    // The school's zones, given at start and at every rebuild.
    void setZones(const ZoneTable &zones);
    const ZoneTable &zones() const { return m_zones; }
    // Makes the player of an output other than the default one (the program
    // gives GStreamer players on that sink or pipe; tests give fakes).
    // Without one, only the default output sounds.
    using PlayerFactory = std::function<MediaPlayer *(const Zone &zone)>;
    void setPlayerFactory(PlayerFactory factory) { m_playerFactory = std::move(factory); }
    // The timed play that serves zone (made at first use); nullptr when its
    // output has no player.
    TimedPlay *timedPlayFor(const Zone &zone);
    // Stops what plays in every zone.
    void stopAll();

    // The playlists written for folder targets (temp1.m3u / temp2.m3u).
    FolderPlaylist &folderPlaylist() { return m_folderPlaylist; }

Q_SIGNALS:
    // Item `position` of today's list (1 .. Count) went to the player: "已播".
    void itemPlayed(int position);
    // The player could not make that play heard, or it broke off: "失败".
    void itemFailed(int position);

private:
    QString startProgram(const QString &target, const QString &programPath);
    QString preparedFile(const QString &target);
    static QString preparationKey(const PlayRequest &request);
    // Which of a request's zones: all, those with a latency, or the others.
    enum class Lead { Any, Ahead, AtTheSecond };
    bool playIn(const PlayRequest &request, Lead lead);
    QList<TimedPlay *> timedPlaysFor(const PlayRequest &request, Lead lead = Lead::Any);
    void connectReports(TimedPlay *play);
    bool isTodaysItem(int position) const;

    BellContext m_context;
    const BellTable *m_bells;
    TimedPlay *m_timedPlay;
    ZoneTable m_zones;
    PlayerFactory m_playerFactory;
    QHash<QString, TimedPlay *> m_zonePlays; // by output, the default output's not among them
    FolderPlaylist m_folderPlaylist;
    std::function<void()> m_reapplyLockedVolume;
    std::function<void(const Zone &)> m_reapplyZoneVolume;
    std::function<int()> m_itemCount;
    bool m_held = false;
    QString m_preparedKey; // of the request prepared, "" when none
    QString m_aheadKey;    // of the request started ahead in its network zones
    // A folder's playlist made when it was prepared, used by its play.
    QString m_preparedFolder;
    QString m_preparedPlaylist;
};
