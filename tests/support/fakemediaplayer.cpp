/*
 * Stands in for a media player without making a sound: commands are logged as text and a little
 * state is kept for tests to check. fail() and arrive() are driven by the test and send the
 * signals for an error and for a length that becomes known.
 */
#include "fakemediaplayer.h"

void FakeMediaPlayer::setFile(const QString &path)
{
    calls.append(QStringLiteral("setFile(%1)").arg(path));
    m_file = path;
    // Playing starts here only if setStartupOptions() switched autoStart on beforehand.
    state = (m_autoStart && !path.isEmpty()) ? Playing : Stopped;
}

void FakeMediaPlayer::stop()
{
    calls.append(QStringLiteral("stop"));
    state = Stopped;
}

void FakeMediaPlayer::setVolume(int hundredthsOfDecibel)
{
    calls.append(QStringLiteral("setVolume(%1)").arg(hundredthsOfDecibel));
    m_volume = hundredthsOfDecibel;
}

void FakeMediaPlayer::setRepeatCount(int count)
{
    calls.append(QStringLiteral("setRepeatCount(%1)").arg(count));
    m_repeatCount = count;
}

void FakeMediaPlayer::setStartupOptions(bool autoStart, bool autoRewind)
{
    calls.append(QStringLiteral("setStartupOptions(%1,%2)")
                     .arg(autoStart ? QStringLiteral("true") : QStringLiteral("false"),
                          autoRewind ? QStringLiteral("true") : QStringLiteral("false")));
    m_autoStart = autoStart;
}

void FakeMediaPlayer::fail(const QString &reason, bool wholePlay, const QString &file)
{
    // A failure of less than the whole play leaves the state as it was.
    if (wholePlay)
        state = Stopped;
    Q_EMIT playFailed(file.isEmpty() ? m_file : file, reason, wholePlay);
}

void FakeMediaPlayer::arrive(double seconds)
{
    // The new length is stored before the signal, so a slot that asks for it gets the new value.
    pendingLength = false;
    fileLength = seconds;
    lengths.remove(m_file);
    Q_EMIT lengthChanged(seconds);
}

void FakeMediaPlayer::prepare(const QString &path, int hundredthsOfDecibel)
{
    // Logged apart from calls, so preparing a file does not disturb the expected list of commands.
    preparations.append(QStringLiteral("prepare(%1,%2)").arg(path).arg(hundredthsOfDecibel));
}

void FakeMediaPlayer::discardPreparation()
{
    preparations.append(QStringLiteral("discard"));
}
