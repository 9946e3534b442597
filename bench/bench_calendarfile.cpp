// How long reading a calendar file takes, and the peak memory it needs: a
// file of 80,000 lines the reader does not know, a 4 MB file of events and
// 3.6 MB of categories. Reading is linear in the file's size.

#include "data/calendarfile.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTextStream>

#include <sys/resource.h>

namespace {

const QByteArray Head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//bench//ZH\r\n";
const QByteArray Tail = "END:VCALENDAR\r\n";

QByteArray event(int n, const QByteArray &extra = QByteArray())
{
    const QByteArray date =
        QDate(2027, 1, 1).addDays(n % 365).toString(QStringLiteral("yyyyMMdd")).toLatin1();
    return "BEGIN:VEVENT\r\nUID:" + QByteArray::number(n) + "@bench\r\nDTSTART;VALUE=DATE:" + date +
           "\r\nSUMMARY:假日\r\n" + extra + "END:VEVENT\r\n";
}

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void measure(QTextStream &out, const QString &name, const QByteArray &text)
{
    QElapsedTimer timer;
    timer.start();
    const CalendarFile::Contents contents = CalendarFile::parse(text);
    out << name << ": " << text.size() / 1024 << " KB, " << timer.elapsed() << " ms, "
        << (contents.ok ? QStringLiteral("read, %1 events, %2 unknown lines")
                              .arg(contents.events.size())
                              .arg(contents.unknownLines)
                        : QStringLiteral("refused: ") + contents.error)
        << ", peak memory " << peakKb() / 1024 << " MB\n";
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    QByteArray unknown = Head + event(0);
    for (int i = 0; i < 80000; ++i)
        unknown += "LUNAR-" + QByteArray::number(i) + ":x\r\n";
    measure(out, QStringLiteral("80,000 unknown lines"), unknown + Tail);

    QByteArray events = Head;
    for (int n = 0; events.size() + 1200 < CalendarFile::MaxBytes; ++n)
        events += event(n, "DESCRIPTION:" + QByteArray(1000, 'd') + "\r\n");
    measure(out, QStringLiteral("4 MB of events"), events + Tail);

    QByteArray categories;
    while (categories.size() < 3600 * 1024)
        categories += "CATEGORIES:A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P\r\n";
    measure(out, QStringLiteral("3.6 MB of categories in one event"),
            Head + event(0, categories) + Tail);
    return 0;
}
