#include "gstmediaplayer.h"

#include "common/threadpriority.h"
#include "gstinit.h"
#include "playbackengine.h"
#include "playermedia.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPlayer, "bell.player.control", QtInfoMsg)

namespace {

// A new play or a stop does not wait behind an engine busy this long in one
// call: the engine is left behind and a new one takes over.
constexpr int ReplaceBusyMs = 250;
// A play whose engine has been stuck this long when it is replaced never sounded.
constexpr int StuckMs = 1000;
constexpr int WatchdogMs = 500;
// length() waits this long at most: a sound file is measured well within it,
// a long playlist comes later as lengthChanged().
constexpr int LengthWaitMs = 500;
constexpr unsigned long EngineEndWaitMs = 3000;

} // namespace

GstMediaPlayer::GstMediaPlayer(QObject *parent) : GstMediaPlayer(QString(), parent) {}

GstMediaPlayer::GstMediaPlayer(const QString &output, QObject *parent)
    : MediaPlayer(parent), m_link(std::make_shared<PlayerLink>()), m_watchdog(new QTimer(this))
{
    GstInit::ensure();
    m_link->output = output;
    m_link->receiver = this;
    m_watchdog->setInterval(WatchdogMs);
    connect(m_watchdog, &QTimer::timeout, this, &GstMediaPlayer::checkEngine);
}

GstMediaPlayer::~GstMediaPlayer()
{
    {
        QMutexLocker locker(&m_link->mutex);
        m_link->receiver = nullptr;
    }
    ++m_link->generation;
    ++m_link->fileGeneration;
    if (m_engine) {
        QThread *thread = m_engine->thread();
        const bool stuck = m_engine->busyForMs() > ReplaceBusyMs;
        m_engine->abandon();
        // A thread stuck in a file that never opens is left to the end of the process.
        if (stuck || !thread->wait(EngineEndWaitMs))
            qCWarning(lcPlayer) << "the player's thread does not end; left behind";
    }
}

PlaybackEngine *GstMediaPlayer::engine()
{
    if (!m_engine) {
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("player"));
        // Emitted in the new thread; what it starts (the sound server's
        // connection thread among them) inherits the priority.
        connect(thread, &QThread::started, [] { ThreadPriority::raisePlaybackThread(); });
        m_engine = new PlaybackEngine(m_link);
        m_engine->moveToThread(thread);
        connect(thread, &QThread::finished, m_engine, &QObject::deleteLater);
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->start();
    }
    return m_engine;
}

quint64 GstMediaPlayer::newPlay()
{
    leaveStuckEngine(ReplaceBusyMs);
    return ++m_link->generation;
}

void GstMediaPlayer::leaveStuckEngine(int busyMs)
{
    if (!m_engine)
        return;
    const qint64 busy = m_engine->busyForMs();
    if (busy <= busyMs)
        return;
    qCWarning(lcPlayer) << "the player's thread has been busy for" << busy
                        << "ms; a new one takes over";
    m_stuck.append({m_engine->thread(), m_engineFile});
    m_engine->abandon();
    m_engine = nullptr;
    if (m_state == Playing && busy > StuckMs) {
        setPlayState(Stopped);
        Q_EMIT playFailed(m_file, notResponding(), true);
    }
}

QString GstMediaPlayer::notResponding()
{
    return QStringLiteral("文件打开后没有响应");
}

QString GstMediaPlayer::stillStuck()
{
    return QStringLiteral("上次打开它至今没有响应，这次不再打开");
}

int GstMediaPlayer::stuckOpens()
{
    m_stuck.removeIf(
        [](const StuckOpen &open) { return !open.thread || open.thread->isFinished(); });
    return int(m_stuck.size());
}

bool GstMediaPlayer::refusedAsStuck(const QString &path)
{
    const bool full = stuckOpens() >= MaxStuckOpens;
    const QString folder = QFileInfo(path).absolutePath();
    return std::any_of(m_stuck.cbegin(), m_stuck.cend(), [&](const StuckOpen &open) {
        return open.file == path || (full && QFileInfo(open.file).absolutePath() == folder);
    });
}

void GstMediaPlayer::setFile(const QString &path)
{
    const quint64 play = newPlay();
    m_file = path;
    m_fileGeneration = ++m_link->fileGeneration;
    m_length = 0;
    m_lengthPending = !path.isEmpty();
    m_measuring = false;

    if (m_autoStart && !path.isEmpty() && refusedAsStuck(path)) {
        // Reported as any failed play is, after this call.
        auto *failed = new PlayerReport(PlayerReport::Failed, play);
        failed->file = path;
        failed->reason = stillStuck();
        failed->wholePlay = true;
        m_link->post(failed);
        m_link->post(new PlayerReport(PlayerReport::Finished, play));
        setPlayState(Playing);
        return;
    }
    PlaybackEngine *target = engine();
    if (m_autoStart && !path.isEmpty()) {
        m_engineFile = path;
        const int repeat = m_repeatCount;
        QMetaObject::invokeMethod(
            target, [target, play, path, repeat] { target->play(play, path, repeat); },
            Qt::QueuedConnection);
        setPlayState(Playing);
        m_watchdog->start();
    } else {
        const bool release = path.isEmpty();
        QMetaObject::invokeMethod(
            target, [target, release] { target->halt(release); }, Qt::QueuedConnection);
        setPlayState(Stopped);
    }
}

void GstMediaPlayer::warmUp()
{
    PlaybackEngine *target = engine();
    QMetaObject::invokeMethod(
        target, [target] { target->warmUp(); }, Qt::QueuedConnection);
}

void GstMediaPlayer::prepare(const QString &path, int hundredthsOfDecibel)
{
    if (path.isEmpty())
        return discardPreparation();
    // An engine stuck in an open takes no more work; the play at its second
    // finds a new one.
    if (m_engine && m_engine->busyForMs() > ReplaceBusyMs)
        return;
    PlaybackEngine *target = engine();
    QMetaObject::invokeMethod(
        target, [target, path, hundredthsOfDecibel] { target->prepare(path, hundredthsOfDecibel); },
        Qt::QueuedConnection);
}

void GstMediaPlayer::discardPreparation()
{
    if (!m_engine)
        return;
    PlaybackEngine *target = m_engine;
    QMetaObject::invokeMethod(
        target, [target] { target->discardPrepared(); }, Qt::QueuedConnection);
}

void GstMediaPlayer::stop()
{
    newPlay();
    if (m_engine) {
        PlaybackEngine *target = m_engine;
        QMetaObject::invokeMethod(
            target, [target] { target->halt(false); }, Qt::QueuedConnection);
    }
    setPlayState(Stopped);
}

void GstMediaPlayer::setVolume(int hundredthsOfDecibel)
{
    m_volume = hundredthsOfDecibel;
    m_link->volume = hundredthsOfDecibel;
    // Ahead of whatever the engine has queued (the end of one repeat, the
    // start of the next): a fade step is heard in its second.
    if (m_engine)
        PlaybackEngine::postVolume(m_engine);
}

void GstMediaPlayer::setRepeatCount(int count)
{
    m_repeatCount = std::max(1, count);
}

// Measured only when asked: a play does not share the machine with a
// measurement it does not need.
bool GstMediaPlayer::lengthPending() const
{
    if (m_lengthPending && !m_measuring) {
        m_measuring = true;
        PlayerMedia::measureInBackground(m_link, m_fileGeneration, m_file);
    }
    return m_lengthPending;
}

double GstMediaPlayer::length() const
{
    if (!lengthPending())
        return m_length;
    QMutexLocker locker(&m_link->mutex);
    const QDeadlineTimer deadline(LengthWaitMs);
    while (m_link->measuredGeneration != m_fileGeneration && !deadline.hasExpired())
        m_link->measured.wait(&m_link->mutex, deadline);
    if (m_link->measuredGeneration == m_fileGeneration) {
        m_length = m_link->measuredSeconds;
        m_lengthPending = false;
    }
    return m_length;
}

void GstMediaPlayer::setStartupOptions(bool autoStart, bool autoRewind)
{
    m_autoStart = autoStart;
    m_autoRewind = autoRewind;
}

void GstMediaPlayer::customEvent(QEvent *event)
{
    if (event->type() != PlayerReport::eventType())
        return MediaPlayer::customEvent(event);
    const auto *report = static_cast<PlayerReport *>(event);
    switch (report->kind) {
    case PlayerReport::Length:
        if (report->generation == m_fileGeneration && m_lengthPending) {
            m_length = report->seconds;
            m_lengthPending = false;
            Q_EMIT lengthChanged(m_length);
        }
        break;
    case PlayerReport::Failed:
        // What a play that was stopped or replaced meanwhile reports is stale.
        if (report->generation == m_link->generation.load() && m_state == Playing)
            Q_EMIT playFailed(report->file, report->reason, report->wholePlay);
        break;
    case PlayerReport::PrepareFailed:
        Q_EMIT prepareFailed(report->file, report->reason);
        break;
    case PlayerReport::Finished:
        if (report->generation == m_link->generation.load())
            setPlayState(Stopped);
        break;
    }
}

// A play whose file does not open in time (a FIFO, a hung network share) is
// given up: it could not be heard in its second anyway.
void GstMediaPlayer::checkEngine()
{
    if (m_state == Playing && m_engine && m_engine->busyForMs() > OpenTimeoutMs) {
        ++m_link->generation;
        leaveStuckEngine(OpenTimeoutMs);
    }
    if (m_state != Playing)
        m_watchdog->stop();
}

void GstMediaPlayer::setPlayState(int state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT playStateChanged(state);
}
