// A large calendar file read while a bell is due: the reading runs on a
// worker, so the bell is heard in its start second, and the file is read
// whole all the same.

#include "data/calendarfilejob.h"
#include "heardbellday.h"
#include "soundrecorder.h"

#include <QFileInfo>
#include <QTest>

namespace {

// Plays a real bell while CalendarFileJob reads a big file, and judges by a sound recording
// whether the bell came on time. The data rows supply two heavy inputs, many unknown lines and
// many full events, with the counts the reader must report. The job starts shortly before the bell
// and is started again from its own finished signal, so that reading covers the bell's second. The
// level here decides which recorded sound counts as the bell.
constexpr double Audible = -40; // dBFS

// Each event has its own UID and about 1,100 bytes, mostly the padded description. Days repeat
// after 365 events and names after 10.
QByteArray feedEvent(int n)
{
    const QDate day = QDate(2027, 1, 1).addDays(n % 365);
    const QByteArray date = day.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    return "BEGIN:VEVENT\r\nUID:" + QByteArray::number(n) + "@test\r\nDTSTART;VALUE=DATE:" + date +
           "\r\nSUMMARY:假日" + QByteArray::number(n % 10) +
           "\r\nDESCRIPTION:" + QByteArray(1000, 'd') + "\r\nEND:VEVENT\r\n";
}

} // namespace

class TestHeardCalendarImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void bellRingsWhileAFileIsRead_data();
    void bellRingsWhileAFileIsRead();

private:
    SoundRecorder m_recorder;
};

// A skip here skips the whole class, as nothing can be judged without a recorder.
void TestHeardCalendarImport::initTestCase()
{
    if (!m_recorder.start())
        QSKIP(qPrintable(SoundRecorder::skipMessage() + QStringLiteral(" (") +
                         m_recorder.errorString() + QStringLiteral(")")));
    QVERIFY2(m_recorder.waitForData(), "the recording receives no data");
}

void TestHeardCalendarImport::bellRingsWhileAFileIsRead_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("unknownLines");
    QTest::addColumn<int>("events");

    const QByteArray head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//test//ZH\r\n";
    const QByteArray tail = "END:VCALENDAR\r\n";
    QByteArray lines = head + feedEvent(0);
    for (int i = 0; i < 80000; ++i)
        lines += "LUNAR-" + QByteArray::number(i) + ":x\r\n";
    QTest::newRow("80,000 unknown lines") << lines + tail << 80000 << 1;

    QByteArray big = head;
    int count = 0;
    // The margin of 1200 covers one more event of about 1,101 bytes and the 15-byte tail, so the
    // file stays under MaxBytes.
    while (big.size() + 1200 < CalendarFile::MaxBytes)
        big += feedEvent(count++);
    QTest::newRow("4 MB of events") << big + tail << 0 << count;
}

void TestHeardCalendarImport::bellRingsWhileAFileIsRead()
{
    QFETCH(QByteArray, text);
    QFETCH(int, unknownLines);
    QFETCH(int, events);

    HeardBellDay day;
    const QString path = day.tree.file(QStringLiteral("feed.ics"), text);
    QCOMPARE(QFileInfo(path).size(), text.size());
    QVERIFY(!day.writeTones(QStringLiteral("bells/上课.wav"), {{660, 800, 0.5}}).isEmpty());
    day.setBell(3, QStringLiteral("上课"), QStringLiteral("bells/上课.wav"), true);
    const QTime start = day.secondsAhead(2);
    QVERIFY(day.addItem(start, QStringLiteral("bell3")));
    day.startDay();

    // Read twice over the bell's second, one right after the other.
    CalendarFileJob job;
    CalendarFile::Contents contents;
    int reads = 0;
    // The handler writes to locals by reference, so the test must wait for both reads before it
    // returns.
    connect(&job, &CalendarFileJob::finished, this, [&](const CalendarFile::Contents &read) {
        contents = read;
        if (++reads < 2)
            job.start(path);
    });
    // Starting at most 1.2 seconds ahead puts the reading over the bell; starting earlier might
    // let it finish first.
    QTRY_VERIFY_WITH_TIMEOUT(day.clock->now().time() >= start.addMSecs(-1200), 5000);
    job.start(path);

    const qint64 startMs = HeardBellDay::recorderMs(m_recorder, start);
    QVERIFY(m_recorder.waitUntilRecorded(startMs + 1800, 10000));
    // The search begins a second early, so a bell that rings too soon is found and fails the check
    // below.
    const qint64 onset = m_recorder.firstAbove(Audible, startMs - 1000, startMs + 1800);
    QVERIFY2(onset >= startMs && onset < startMs + 1000,
             qPrintable(QStringLiteral("heard at %1 ms of its start second (never: -1)")
                            .arg(onset == SoundRecorder::Never ? -1 : onset - startMs)));
    QTRY_COMPARE_WITH_TIMEOUT(reads, 2, 60000);
    QVERIFY2(contents.ok, qPrintable(contents.error));
    QCOMPARE(contents.unknownLines, unknownLines);
    QCOMPARE(contents.events.size(), events);
}

QTEST_GUILESS_MAIN(TestHeardCalendarImport)
#include "tst_heardcalendarimport.moc"
