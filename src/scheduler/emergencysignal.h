#pragma once

#include "common/bellcontext.h"
#include "scheduler/emergencypattern.h"
#include "scheduler/signallevel.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class Mixer;
class MediaPlayer;
class Timer;
struct Zone;

// An emergency or drill signal (疏散, 封闭, 就地避险, 解除), sounded over
// everything: it stops the bell that plays, holds the schedule (due bells are
// logged, not rung), ignores the pause, raises the master volume to at least
// its own level whatever the lock says, and sounds its pattern's on/off rhythm
// on its own player until 停止信号, or until 解除 has sounded. A later signal
// replaces the one sounding. Every start and end is logged with its source.
//
// A school with zones hears a signal in every zone unless it names some:
// each zone's output sounds it on a player of its own, at least at the
// signal's level on that output, and a zone whose output fails is logged
// while the others sound on.
//
// The signal sounding is kept in bell.ini (section "紧急信号状态"), so a
// program started again after a crash or a power cut sounds it on.
class EmergencySignal final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmergencySignal)
public:
    using MixerFactory = std::function<std::unique_ptr<Mixer>()>;
    // The mixer of a zone's own PulseAudio sink.
    using SinkMixerFactory = std::function<std::unique_ptr<Mixer>(const QString &sink)>;
    // The signal's player on a zone's own output (not the default one).
    using PlayerFactory = std::function<MediaPlayer *(const Zone &zone)>;
    // true: hold the schedule; false: go on from the present time.
    using ScheduleHold = std::function<void(bool held)>;

    // Where a signal came from, as the log names it.
    static QString controlPanelSource() { return QStringLiteral("控制面板"); }
    static QString traySource() { return QStringLiteral("托盘"); }
    static QString webSource(const QString &user) { return QStringLiteral("网页：") + user; }
    static QString apiSource(const QString &keyName) { return QStringLiteral("接口：") + keyName; }
    static QString stateSection() { return QStringLiteral("紧急信号状态"); }

    // player: the signal's own player, given the start-up options here.
    // context.player is the bells' player, stopped when a signal starts.
    // toneFolder holds the program's own tones (SignalTones).
    EmergencySignal(const BellContext &context, MediaPlayer *player, const QString &toneFolder,
                    MixerFactory mixers, QObject *parent = nullptr);
    ~EmergencySignal() override;

    void setScheduleHold(ScheduleHold hold) { m_hold = std::move(hold); }
    // Without a factory a signal sounds on the default output only.
    void setZonePlayerFactory(PlayerFactory factory) { m_playerFactory = std::move(factory); }
    void setSinkMixers(SinkMixerFactory mixers) { m_sinkMixers = std::move(mixers); }

    // The operator's request: a real signal asks once ("确定要发出疏散信号吗？这不是
    // 演练。"), a drill does not. False when the operator said no.
    // zones: the names of the zones to sound in; none: every zone.
    bool request(SignalKind kind, bool drill, const QString &source, const QStringList &zones = {});
    // Starts at once, without asking.
    void start(SignalKind kind, bool drill, const QString &source, const QStringList &zones = {});
    // 停止信号: ends whatever sounds; the schedule goes on.
    void stop(const QString &source);
    // At program start: a signal that was sounding when the program ended
    // sounds on, with its first start time and source.
    void resumeAfterRestart();

    bool isActive() const { return m_active; }
    SignalKind kind() const { return m_kind; }
    bool isDrill() const { return m_drill; }
    QDateTime startedAt() const { return m_startedAt; }
    QString source() const { return m_source; }
    // The zones it sounds in; none: every zone.
    QStringList zones() const { return m_zones; }
    // The names of the school's zones now (none when it names none).
    QStringList zoneNames() const;
    // "疏散" or "疏散演练".
    QString signalName() const;
    static QString signalName(SignalKind kind, bool drill);
    // The same in the language of the windows; the log keeps the names above.
    static QString shownSignalName(SignalKind kind, bool drill);
    // Where a request came from, in the language of the windows.
    static QString shownSource(const QString &source);
    // What the main window and the tray show while it sounds:
    // "紧急信号：封闭  7:05:00 起  来源：控制面板"; "" when none sounds.
    QString statusText() const;
    static QString confirmationText(SignalKind kind);
    // The file the signal sounds now (after any fallback to the program's
    // tone), in its first output.
    QString soundingFile() const;
    QString defaultTone(SignalKind kind) const;

Q_SIGNALS:
    // A signal started or ended.
    void changed();

private:
    // An output the signal sounds in and the zones it serves there.
    struct Output
    {
        MediaPlayer *player = nullptr;
        QStringList zones; // their names; none for the one output of a school without zones
        QString sink;      // its own PulseAudio sink, "" otherwise
        QString file;      // what it sounds (the program's tone after a failure)
        bool onDefaultTone = true;
        bool failureLogged = false;
    };

    void begin(SignalKind kind, bool drill, const QString &source, const QStringList &zones,
               const QDateTime &since);
    void end();
    void soundOn();
    void soundOn(Output &output);
    void silence();
    void onPhaseEnd();
    void onPlayFailed(MediaPlayer *player, const QString &file, const QString &reason,
                      bool wholePlay);
    QString chooseFile(const EmergencyPattern &pattern);
    QStringList chooseOutputs(const QStringList &zones);
    MediaPlayer *playerFor(const Zone &zone);
    void listenTo(MediaPlayer *player);
    static QString zonePrefix(const Output &output);
    void raiseVolume();
    void keepVolumeUp();
    void restoreVolume();
    void saveState();
    void clearState();
    void log(const QString &message);

    BellContext m_context;
    MediaPlayer *m_player;
    QString m_toneFolder;
    MixerFactory m_mixers;
    SinkMixerFactory m_sinkMixers;
    PlayerFactory m_playerFactory;
    QHash<QString, MediaPlayer *> m_zonePlayers; // by output; the default output's is m_player
    ScheduleHold m_hold;
    Timer *m_phase;

    bool m_active = false;
    SignalKind m_kind = SignalKind::Evacuate;
    bool m_drill = false;
    QDateTime m_startedAt;
    QString m_source;
    QStringList m_zones;
    QList<Output> m_outputs;
    EmergencyPattern m_pattern;
    QString m_file;
    bool m_onDefaultTone = false;
    bool m_sounding = false; // in the on part of the rhythm
    int m_soundings = 0;     // on parts finished

    SignalLevel m_level;                         // the master volume
    std::map<QString, SignalLevel> m_sinkLevels; // each zone's own sink, by name
    qint32 m_levelBefore = -1; // the master volume before the signal, kept over a restart
};
