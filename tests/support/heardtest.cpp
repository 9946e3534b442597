/*
 * Guards listening tests: startRecording() reports a skip or failure through QTest when nothing
 * can be recorded, and waitForQuiet() keeps the sound of one case out of the next.
 */
#include "heardtest.h"

#include "soundrecorder.h"

#include <QTest>

namespace HeardTest {

bool startRecording(SoundRecorder &recorder)
{
    if (!recorder.start()) {
        const QString why = SoundRecorder::skipMessage() + QStringLiteral(" (") +
                            recorder.errorString() + QStringLiteral(")");
        QTest::qSkip(qPrintable(why), __FILE__, __LINE__);
        return false;
    }
    if (!recorder.waitForData()) {
        QTest::qFail("the recording receives no data", __FILE__, __LINE__);
        return false;
    }
    return true;
}

bool waitForQuiet(const SoundRecorder &recorder, int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            // Both ends are taken anew at each try, so the 300 ms window moves along until it is
            // silent.
            return recorder.isSilent(SoundRecorder::nowMs() - 300, SoundRecorder::nowMs(), -100);
        },
        timeoutMs);
}

} // namespace HeardTest
