/*
 * Turns iCalendar text into a list of holidays and make-up working days. The text is unfolded into
 * logical lines, each line updates a stack of open components and the event being gathered, and
 * the event is judged when its END arrives. Problems have three weights: an unknown line is
 * counted and passed over, a faulty event is skipped with a reason, and a broken structure or an
 * exceeded limit refuses the whole text. Once all events are known, working days that overlap
 * holidays are marked as conflicts, and the final lists leave those out.
 */
#include "calendarfile.h"

#include "calendarline.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <libical/ical.h>

namespace {

// A DTSTART or DTEND as read. given with an invalid date means that the property was there but
// unreadable, which finishEvent() reports differently from a missing one.
struct Stamp
{
    QDate date;
    bool isDate = false;
    bool given = false;
};

// libical's error handling is a process-wide setting, and with fatal errors on, a malformed value
// could abort the program. The static initialiser runs once even when several threads read
// calendars.
void initLibical()
{
    static const bool once = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    Q_UNUSED(once);
}

Stamp stampOf(const CalendarLine &line)
{
    Stamp stamp;
    stamp.given = true;
    const QByteArray value = line.value.trimmed();
    const icaltimetype time = icaltime_from_string(value.constData());
    if (icaltime_is_null_time(time))
        return stamp;
    stamp.date = QDate(time.year, time.month, time.day);
    // Either the form of the value or its parameter makes it a whole day: 20250501 does so by
    // itself, while 20250501T080000 without the parameter is a timed start. The date is taken as
    // written, with no time zone conversion.
    stamp.isDate = time.is_date || line.parameters.contains("VALUE=DATE");
    return stamp;
}

enum class Mark { None, Work, Off, Both };

Mark combine(bool work, bool off)
{
    if (work && off)
        return Mark::Both;
    return work ? Mark::Work : off ? Mark::Off : Mark::None;
}

// The rest mark counts only inside brackets, in ASCII or full-width form, while the words for
// working count anywhere. So “调休上班” is Work and not Both, although it contains 休, and a bare “国庆节”
// gives None.
Mark titleMark(const QString &title)
{
    const bool work =
        title.contains(QStringLiteral("(班)")) || title.contains(QStringLiteral("（班）")) ||
        title.contains(QStringLiteral("上班")) || title.contains(QStringLiteral("补班"));
    const bool off =
        title.contains(QStringLiteral("(休)")) || title.contains(QStringLiteral("（休）"));
    return combine(work, off);
}

// A category must match as a whole, unlike the title, where a part is enough. Different categories
// of one event can contradict each other, which gives Both.
Mark categoryMark(const QStringList &categories)
{
    bool work = false;
    bool off = false;
    for (const QString &category : categories) {
        if (category.compare(QLatin1String("WORKDAY"), Qt::CaseInsensitive) == 0 ||
            category == QStringLiteral("上班") || category == QStringLiteral("补班"))
            work = true;
        if (category.compare(QLatin1String("HOLIDAY"), Qt::CaseInsensitive) == 0 ||
            category == QStringLiteral("放假"))
            off = true;
    }
    return combine(work, off);
}

Mark specialMark(const QByteArray &value)
{
    const QByteArray v = value.trimmed().toUpper();
    return combine(v == "ALTERNATE-WORKDAY", v == "WORK-HOLIDAY");
}

// 1 = Sunday .. 7 = Saturday; 0 when the text names none.
int weekdayOfCode(const QByteArray &code)
{
    static const QList<QByteArray> codes = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    // A miss is index -1 and so becomes 0; MO is index 1 and becomes 2.
    return int(codes.indexOf(code.trimmed().toUpper())) + 1;
}

// The pattern must capture exactly the one character that names the day. For “按周三” it captures 三,
// index 3 in digits, so the result is 4, Wednesday. Sunday has two spellings: 日 is index 0 in
// digits, and 天 is handled apart.
int weekdayInText(const QString &text, const QRegularExpression &pattern)
{
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return 0;
    static const QString digits = QStringLiteral("日一二三四五六");
    const QChar day = match.captured(1).at(0);
    return day == QChar(u'天') ? 1 : int(digits.indexOf(day)) + 1;
}

// Properties of the event now open, kept until its END because they may come in any order. A
// repeated property replaces the earlier value, except that categories add up and repeats stays
// set.
struct RawEvent
{
    int line = 0;
    Stamp start;
    Stamp end;
    QByteArray duration;
    QString summary;
    QString description;
    QStringList categories;
    QByteArray special;
    QByteArray follows;
    bool repeats = false;
};

// Reads one text and is then used up: the stack, the counters and the contents are not reset
// between calls, so each parse needs a new Reader.
class Reader
{
public:
    explicit Reader(QDeadlineTimer deadline) : m_deadline(deadline)
    {
        // The leading 按 is required, so a title that merely mentions a weekday, such as “周三上班”,
        // does not count as an instruction to follow that day's timetable.
        m_weekdayText =
            QRegularExpression(QStringLiteral("按\\s*(?:星期|周|礼拜)([一二三四五六日天])"));
    }

    CalendarFile::Contents read(const QByteArray &text);

private:
    // Keeps the first reason given. The false it returns is passed up through takeLine() and
    // scan() to read(), which stops the whole reading.
    bool refuse(const QString &why)
    {
        if (m_contents.error.isEmpty())
            m_contents.error = why;
        return false;
    }
    void passOver(int line, const QByteArray &text);
    bool scan(const QByteArray &text);
    bool takeLine(int number, const QByteArray &text);
    bool finishEvent();
    void markConflicts();

    QDeadlineTimer m_deadline;
    QRegularExpression m_weekdayText;
    CalendarFile::Contents m_contents;
    QList<QPair<QByteArray, int>> m_open; // components begun, with their lines
    // True only inside a VEVENT that lies directly in the calendar.
    bool m_inEvent = false;
    RawEvent m_event;
    // Counts each such event as it begins, including those skipped later.
    int m_eventCount = 0;
    // Counts days, not events: a working period of three days adds three.
    int m_workdayCount = 0;
    bool m_began = false;
};

void Reader::passOver(int line, const QByteArray &text)
{
    // Every such line is counted, but only the first few are quoted, so a file full of unknown
    // lines cannot swell the report.
    ++m_contents.unknownLines;
    if (m_contents.unknown.size() < CalendarFile::NamedUnknownLines)
        m_contents.unknown << QCoreApplication::translate("CalendarFile", "第 %1 行：%2")
                                  .arg(line)
                                  .arg(QString::fromUtf8(text.left(60)));
}

CalendarFile::Contents Reader::read(const QByteArray &text)
{
    initLibical();
    if (!scan(text) || !m_contents.error.isEmpty()) {
        // A refused text yields no events at all, so a half-read calendar cannot pass for a whole
        // one. The notes on unknown lines and skipped events stay.
        m_contents.events.clear();
        return m_contents;
    }
    markConflicts();
    m_contents.ok = true;
    return m_contents;
}

bool Reader::scan(const QByteArray &text)
{
    if (text.trimmed().isEmpty())
        return refuse(QCoreApplication::translate("CalendarFile", "文件是空的"));
    // Physical lines, with folded ones (a leading blank or tab) joined to the
    // line they continue; a line keeps the number it starts on.
    QByteArray logical;
    int logicalNumber = 0;
    int number = 0;
    qsizetype from = 0;
    // The bound is inclusive, so a text ending in a newline gets one last empty line. For "a\n"
    // the second round starts at 2, the size, finds no newline and moves from to 3, which ends the
    // loop.
    while (from <= text.size()) {
        qsizetype to = text.indexOf('\n', from);
        if (to < 0)
            to = text.size();
        QByteArray line = text.mid(from, to - from);
        from = to + 1;
        ++number;
        if (line.endsWith('\r'))
            line.chop(1);
        // The clock is asked only at every 1024th physical line, which keeps the check cheap.
        if ((number & 1023) == 0 && m_deadline.hasExpired())
            return refuse(
                QCoreApplication::translate("CalendarFile", "第 %1 行：读取超过 %2 秒，已停止")
                    .arg(number)
                    .arg(CalendarFile::TimeLimitMs / 1000));
        if (line.contains('\0'))
            return refuse(QCoreApplication::translate("CalendarFile",
                                                      "第 %1 行：含有二进制内容，不是文本文件")
                              .arg(number));
        if (!CalendarLine::isUtf8(line))
            return refuse(QCoreApplication::translate("CalendarFile", "第 %1 行：不是 UTF-8 文字")
                              .arg(number));
        // Only the one leading character is removed, since further blanks belong to the value:
        // "SUMMARY:Lab" followed by " our" becomes "SUMMARY:Labour". The first line of the text
        // has nothing to continue and is taken as it stands.
        if (!line.isEmpty() && (line.at(0) == ' ' || line.at(0) == '\t') && logicalNumber > 0) {
            logical += line.mid(1);
            continue;
        }
        // A logical line is known to be complete only when the next one starts, so the previous
        // line is handled here and the last one after the loop.
        if (logicalNumber > 0 && !takeLine(logicalNumber, logical))
            return false;
        logical = line;
        logicalNumber = number;
    }
    if (logicalNumber > 0 && !takeLine(logicalNumber, logical))
        return false;
    // Something begun but never ended suggests that the end of the file is missing. The innermost
    // open component is named, with the line it began on.
    if (!m_open.isEmpty()) {
        const auto &[name, line] = m_open.last();
        return refuse(
            QCoreApplication::translate(
                "CalendarFile", "第 %1 行的 BEGIN:%2 没有结束（END:%2），文件不完整，可能被截断")
                .arg(line)
                .arg(QString::fromUtf8(name)));
    }
    return true;
}

bool Reader::takeLine(int number, const QByteArray &text)
{
    if (text.trimmed().isEmpty())
        return true;
    CalendarLine line;
    const bool wellFormed = CalendarLine::split(text, line);
    // Only the first non-blank line is held to this, so a web page or another kind of file is
    // refused at once and not reported line by line as unknown.
    if (!m_began) {
        if (!wellFormed || line.name != "BEGIN" || line.value.trimmed().toUpper() != "VCALENDAR")
            return refuse(QCoreApplication::translate(
                              "CalendarFile",
                              "第 %1 行：不是 iCalendar 日历文件（应以 BEGIN:VCALENDAR "
                              "开始，这里是“%2”）")
                              .arg(number)
                              .arg(QString::fromUtf8(text.left(40))));
        m_began = true;
    }
    if (!wellFormed) {
        passOver(number, text);
        return true;
    }
    if (line.name == "BEGIN") {
        const QByteArray component = line.value.trimmed().toUpper();
        // An unknown component is noted but still goes on the stack, so that its END finds its
        // partner and its contents are not taken for the event's.
        if (!CalendarLine::isExtension(component) &&
            !CalendarLine::knownComponents().contains(component))
            passOver(number, text);
        // With nothing open, only another VCALENDAR may begin, so several calendars one after the
        // other in a file are accepted.
        if (m_open.isEmpty() && component != "VCALENDAR")
            return refuse(
                QCoreApplication::translate("CalendarFile", "第 %1 行：BEGIN:%2 在日历之外")
                    .arg(number)
                    .arg(QString::fromUtf8(component)));
        m_open << qMakePair(component, number);
        // The size is taken after the push: 2 means VCALENDAR and this VEVENT. An event nested
        // deeper is tracked for pairing but not read.
        if (component == "VEVENT" && m_open.size() == 2) {
            if (++m_eventCount > CalendarFile::MaxEvents)
                return refuse(QCoreApplication::translate(
                                  "CalendarFile", "第 %1 行：事件超过 %2 个，不像是一份校历")
                                  .arg(number)
                                  .arg(CalendarFile::MaxEvents));
            m_inEvent = true;
            m_event = RawEvent();
            m_event.line = number;
        }
        return true;
    }
    if (line.name == "END") {
        const QByteArray component = line.value.trimmed().toUpper();
        if (m_open.isEmpty())
            return refuse(QCoreApplication::translate("CalendarFile", "第 %1 行：多余的 END:%2")
                              .arg(number)
                              .arg(QString::fromUtf8(component)));
        // Each END must close the component begun last. A mismatch refuses the file, because from
        // there on it would be unclear which event a property belongs to.
        const auto [begun, begunAt] = m_open.takeLast();
        if (begun != component)
            return refuse(QCoreApplication::translate(
                              "CalendarFile", "第 %1 行：END:%2 与第 %3 行的 BEGIN:%4 不配对")
                              .arg(number)
                              .arg(QString::fromUtf8(component))
                              .arg(begunAt)
                              .arg(QString::fromUtf8(begun)));
        // The VEVENT has already been taken off, so 1 means that only the calendar is left open.
        if (component == "VEVENT" && m_inEvent && m_open.size() == 1) {
            m_inEvent = false;
            return finishEvent();
        }
        return true;
    }
    if (m_open.isEmpty()) {
        passOver(number, text); // after the calendar's end
        return true;
    }
    if (!CalendarLine::isExtension(line.name) &&
        !CalendarLine::knownProperties().contains(line.name)) {
        passOver(number, text);
        return true;
    }
    // An unknown parameter is only noted; the property itself is still read.
    if (line.unknownParameter)
        passOver(number, text);
    // The depth test keeps out properties of parts inside an event. A DESCRIPTION within a VALARM
    // comes at depth 3 and must not replace that of the event.
    if (!m_inEvent || m_open.size() != 2)
        return true; // a property of the calendar or of a part we do not read
    if (line.name == "DTSTART") {
        m_event.start = stampOf(line);
    } else if (line.name == "DTEND") {
        m_event.end = stampOf(line);
    } else if (line.name == "DURATION") {
        m_event.duration = line.value.trimmed();
    } else if (line.name == "SUMMARY") {
        // Line breaks that were escaped in the title become single blanks, so the name fits on one
        // line of a message or list.
        m_event.summary = CalendarLine::unescaped(line.value).simplified();
    } else if (line.name == "DESCRIPTION") {
        m_event.description = CalendarLine::unescaped(line.value);
    } else if (line.name == "CATEGORIES") {
        // Bounds how many lines can add categories. The test comes before adding, so the line that
        // crosses 100 is still taken whole.
        if (m_event.categories.size() < 100)
            m_event.categories << CalendarLine::categoriesOf(line.value);
    } else if (line.name == "RRULE" || line.name == "RDATE") {
        m_event.repeats = true;
    } else if (line.name == "X-APPLE-SPECIAL-DAY") {
        m_event.special = line.value;
    } else if (line.name == "X-ZORVANE-FOLLOWS") {
        // A code that names no weekday is reported as unknown and not stored, so the title and
        // description can still supply the day.
        if (weekdayOfCode(line.value) == 0)
            passOver(number, text);
        else
            m_event.follows = line.value;
    }
    return true;
}

// Judges the gathered event: its days first, then whether it is work or rest, then the weekday it
// follows. False only when the whole file is refused; a skipped event returns true and reading
// goes on.
bool Reader::finishEvent()
{
    const RawEvent &raw = m_event;
    const QString name = raw.summary.isEmpty() ? QStringLiteral("节假日") : raw.summary;
    const auto skip = [&](const QString &why) {
        m_contents.skipped << QCoreApplication::translate("CalendarFile", "第 %1 行“%2”：%3")
                                  .arg(raw.line)
                                  .arg(name, why);
        return true;
    };
    if (!raw.start.given)
        return skip(QCoreApplication::translate("CalendarFile", "没有开始日期"));
    if (!raw.start.date.isValid())
        return skip(QCoreApplication::translate("CalendarFile", "日期无效"));
    // Timed and repeating events are ordinary entries, not days off, so they are merely counted
    // and no reason is listed.
    if (!raw.start.isDate || raw.repeats) {
        ++m_contents.passedOver;
        return true;
    }
    CalendarFile::Event event;
    event.name = name;
    event.line = raw.line;
    event.first = raw.start.date;
    event.last = event.first;
    // DTEND has precedence, and DURATION is looked at only without it. A start of 20250501 with an
    // end of 20250506 gives 5 May as the last day. With neither, the event lasts one day.
    if (raw.end.given) {
        if (!raw.end.date.isValid())
            return skip(QCoreApplication::translate("CalendarFile", "结束日期无效"));
        if (raw.end.date < event.first)
            return skip(QCoreApplication::translate("CalendarFile", "结束早于开始"));
        // DTEND of an all-day event is the day after the last; some
        // publishers write the day itself for a one-day event.
        if (raw.end.date > event.first)
            event.last = raw.end.date.addDays(-1);
    } else if (!raw.duration.isEmpty()) {
        const icaldurationtype duration = icaldurationtype_from_string(raw.duration.constData());
        if (icaldurationtype_is_bad_duration(duration) || duration.is_neg)
            return skip(QCoreApplication::translate("CalendarFile", "时长无效"));
        // Widened before multiplying so that a huge week count cannot overflow, and checked before
        // any date is computed. P1W gives 7 days, so the last day is the first plus 6. Hours are
        // not counted: PT12H gives 0 and the event keeps its single day.
        const qint64 days = qint64(duration.days) + 7 * qint64(duration.weeks);
        if (days > CalendarFile::MaxEventDays)
            return skip(QCoreApplication::translate("CalendarFile", "长于一年"));
        if (days > 1)
            event.last = event.first.addDays(days - 1);
    }
    if (event.days() > CalendarFile::MaxEventDays)
        return skip(
            QCoreApplication::translate("CalendarFile", "长于一年（%1 天）").arg(event.days()));

    const Mark special = specialMark(raw.special);
    const Mark title = titleMark(raw.summary);
    const Mark category = categoryMark(raw.categories);
    Mark decided = Mark::None;
    bool both = false;
    // Any two marks that disagree, or one source that contradicts itself, set both. A title with
    // （休） and the category WORKDAY, for example, gives Off, then Work, and so both. When both
    // stays false, all marks found agree, so the order of the three does not affect the result.
    for (const Mark mark : {special, title, category}) {
        if (mark == Mark::None)
            continue;
        if (mark == Mark::Both || (decided != Mark::None && decided != mark))
            both = true;
        if (decided == Mark::None && mark != Mark::Both)
            decided = mark;
    }
    // A contradictory event counts too, since it is also offered as a working day. The total is
    // bounded because workdays() later makes one entry for each day.
    if (decided == Mark::Work || both) {
        if (m_workdayCount + event.days() > CalendarFile::MaxWorkdays)
            return refuse(QCoreApplication::translate(
                              "CalendarFile", "第 %1 行：调休上班的日子超过 %2 天，不像是一份校历")
                              .arg(raw.line)
                              .arg(CalendarFile::MaxWorkdays));
        m_workdayCount += event.days();
    }
    // The explicit property outranks the title, and the title outranks the description.
    // weekdayFrom records which one supplied the day. If none does, weekday is not set here and
    // Contents::workdays() supplies a substitute.
    if (const int day = weekdayOfCode(raw.follows)) {
        event.weekday = day;
        event.weekdayFrom = QStringLiteral("X-ZORVANE-FOLLOWS");
    } else if (const int inTitle = weekdayInText(raw.summary, m_weekdayText)) {
        event.weekday = inTitle;
        event.weekdayFrom = QStringLiteral("标题");
    } else if (const int inDescription = weekdayInText(raw.description, m_weekdayText)) {
        event.weekday = inDescription;
        event.weekdayFrom = QStringLiteral("说明");
    }
    if (both) {
        // Both readings are offered; the operator ticks the right one.
        event.conflict = QCoreApplication::translate("CalendarFile", "既标为上班又标为休息");
        // The two entries share dates, line number and conflict text. The conflict keeps both of
        // them out of Contents::holidays() and Contents::workdays().
        event.kind = CalendarFile::Event::Kind::Workday;
        m_contents.events << event;
        event.kind = CalendarFile::Event::Kind::Holiday;
        m_contents.events << event;
        return true;
    }
    // An all-day event without any mark counts as a holiday.
    event.kind = decided == Mark::Work ? CalendarFile::Event::Kind::Workday
                                       : CalendarFile::Event::Kind::Holiday;
    m_contents.events << event;
    return true;
}

// A working day inside a holiday period of the same file: the operator
// decides which of the two holds.
void Reader::markConflicts()
{
    using Kind = CalendarFile::Event::Kind;
    QList<CalendarFile::Event> &events = m_contents.events;
    for (CalendarFile::Event &work : events) {
        // A working day that already carries a conflict comes from a contradictory event and keeps
        // that reason.
        if (work.kind != Kind::Workday || !work.conflict.isEmpty())
            continue;
        for (CalendarFile::Event &off : events) {
            // Passes over holidays that share no day with the work; both ends are inclusive.
            // Against a holiday from 1 to 8 October, work on 28 September ends before it and is
            // passed over, while work on 4 October fails neither test and is a conflict.
            if (off.kind != Kind::Holiday || off.line == work.line || off.last < work.first ||
                work.last < off.first)
                continue;
            const QString days =
                DatedHoliday::between(off.name, off.first, off.last).shownDaysText();
            work.conflict =
                QCoreApplication::translate("CalendarFile", "落在节假日“%1”（%2，第 %3 行）之内")
                    .arg(off.name, days)
                    .arg(off.line);
            // Keeps an earlier reason, so a holiday with several working days inside it names the
            // first one found.
            if (off.conflict.isEmpty())
                off.conflict =
                    QCoreApplication::translate("CalendarFile", "含有调休上班日（第 %1 行）")
                        .arg(work.line);
            // The first overlapping holiday in file order is enough to mark the working day.
            break;
        }
    }
}

} // namespace

QList<DatedHoliday> CalendarFile::Event::holidays() const
{
    const QString stored = name.left(8);
    const DatedHoliday whole = DatedHoliday::between(stored, first, last);
    // From 1 May 2025 to 1 May 2026 the last day does not come back as given, so the result is a
    // period up to 30 April 2026 and a second one for 1 May alone.
    if (whole.lastDay() == last)
        return {whole};
    // A period from a day to the same day of the next year reads as one day
    // in month-day form: its last day is stored as a period of its own.
    return {DatedHoliday::between(stored, first, last.addDays(-1)),
            DatedHoliday::between(stored, last, last)};
}

// One entry for each date, both ends included. The followed weekday is the caller's choice and
// need not be the one found in the file.
QList<ExchangedDay> CalendarFile::Event::workdays(int followed) const
{
    QList<ExchangedDay> days;
    for (QDate day = first; day <= last; day = day.addDays(1))
        days << ExchangedDay{day, followed};
    return days;
}

QList<DatedHoliday> CalendarFile::Contents::holidays() const
{
    QList<DatedHoliday> list;
    for (const Event &event : events) {
        // Conflicting events are left out, since choosing between the readings is left to the
        // operator.
        if (event.kind == Event::Kind::Holiday && event.conflict.isEmpty())
            list << event.holidays();
    }
    return list;
}

QList<ExchangedDay> CalendarFile::Contents::workdays() const
{
    QList<ExchangedDay> list;
    for (const Event &event : events) {
        // Weekdays count from 1 for Sunday, so the substitute 2 means Monday, used when the file
        // names no day to follow.
        if (event.kind == Event::Kind::Workday && event.conflict.isEmpty())
            list << event.workdays(event.weekday > 0 ? event.weekday : 2);
    }
    return list;
}

QString CalendarFile::Contents::unknownText() const
{
    return unknownLines > 0
               ? QCoreApplication::translate("CalendarFile", "跳过 %1 行无法识别的内容")
                     .arg(unknownLines)
               : QString();
}

CalendarFile::Contents CalendarFile::read(const QString &path)
{
    CalendarFile::Contents contents;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        contents.error = file.errorString();
        return contents;
    }
    // Refuses by the reported size before anything is read. The KB figure is rounded up, so 2049
    // bytes show as 3 KB and not as 2.
    if (file.size() > MaxBytes) {
        contents.error =
            QCoreApplication::translate("CalendarFile", "文件太大（%1 KB，最多 %2 KB）")
                .arg((file.size() + 1023) / 1024)
                .arg(MaxBytes / 1024);
        return contents;
    }
    // A file that grows while it is read is cut at the limit, then refused.
    const QByteArray text = file.read(MaxBytes + 1);
    if (text.size() > MaxBytes) {
        contents.error = QCoreApplication::translate("CalendarFile", "文件太大（最多 %1 KB）")
                             .arg(MaxBytes / 1024);
        return contents;
    }
    return parse(text);
}

CalendarFile::Contents CalendarFile::parse(const QByteArray &text, QDeadlineTimer deadline)
{
    return Reader(deadline).read(text);
}
