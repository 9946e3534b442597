#pragma once

class SoundRecorder;

// What every test that listens to its bells does first: the recording of the
// sound server's output, started once for the test program and quiet before
// each case.
namespace HeardTest {

// For initTestCase: starts recording and waits until data flows. False when
// the test is to end here: skipped when no sound server answers, failed when
// no data comes (QTest has recorded which).
bool startRecording(SoundRecorder &recorder);
// For init: true once the last 300 ms recorded were digital silence (what an
// earlier case played has died away), within timeoutMs.
bool waitForQuiet(const SoundRecorder &recorder, int timeoutMs = 3000);

} // namespace HeardTest
