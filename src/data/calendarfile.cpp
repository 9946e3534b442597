#include "calendarfile.h"

#include <QDate>
#include <QFile>
#include <QStringList>

#include <libical/ical.h>

#include <memory>

namespace {

struct ComponentFree
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

CalendarFile::Contents refused(const QString &why)
{
    CalendarFile::Contents contents;
    contents.error = why;
    return contents;
}

QDate dateOf(const icaltimetype &time)
{
    return QDate(time.year, time.month, time.day);
}

bool isWorkday(icalcomponent *event)
{
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_CATEGORIES_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_CATEGORIES_PROPERTY)) {
        const char *value = icalproperty_get_categories(p);
        const QStringList categories =
            QString::fromUtf8(value ? value : "").split(QLatin1Char(','));
        for (const QString &category : categories) {
            const QString name = category.trimmed();
            if (name.compare(QLatin1String("WORKDAY"), Qt::CaseInsensitive) == 0 ||
                name == QStringLiteral("上班"))
                return true;
        }
    }
    return false;
}

// The weekday (1 = Sunday .. 7 = Saturday) of X-ZORVANE-FOLLOWS; Monday when
// the property is missing, 0 when it names no day.
int followedWeekday(icalcomponent *event)
{
    static const QStringList days = {
        QStringLiteral("SU"), QStringLiteral("MO"), QStringLiteral("TU"), QStringLiteral("WE"),
        QStringLiteral("TH"), QStringLiteral("FR"), QStringLiteral("SA")};
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
        const char *name = icalproperty_get_x_name(p);
        if (!name || qstricmp(name, "X-ZORVANE-FOLLOWS") != 0)
            continue;
        const char *value = icalproperty_get_x(p);
        return int(days.indexOf(QString::fromUtf8(value ? value : "").trimmed().toUpper())) + 1;
    }
    return 2;
}

QString holidayName(icalcomponent *event)
{
    const char *summary = icalcomponent_get_summary(event);
    const QString name = QString::fromUtf8(summary ? summary : "").simplified();
    return name.isEmpty() ? QStringLiteral("节假日") : name.left(8);
}

// One all-day event into contents; false with contents.error set when its
// days make no sense.
bool take(icalcomponent *event, CalendarFile::Contents &contents)
{
    const icaltimetype start = icalcomponent_get_dtstart(event);
    if (icaltime_is_null_time(start) || !start.is_date ||
        icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)) {
        ++contents.passedOver;
        return true;
    }
    const QDate first = dateOf(start);
    const icaltimetype end = icalcomponent_get_dtend(event);
    // DTEND of an all-day event is the day after the last.
    const QDate last = icaltime_is_null_time(end) ? first : dateOf(end).addDays(-1);
    const QString summary = holidayName(event);
    if (!first.isValid() || !last.isValid() || last < first || first.daysTo(last) >= 366) {
        contents.error = QStringLiteral("“%1”的日期无效").arg(summary);
        return false;
    }
    if (!isWorkday(event)) {
        contents.holidays << DatedHoliday::between(summary, first, last);
        return true;
    }
    const int weekday = followedWeekday(event);
    if (weekday == 0) {
        contents.error = QStringLiteral("“%1”的 X-ZORVANE-FOLLOWS 不是 MO 至 SU").arg(summary);
        return false;
    }
    for (QDate day = first; day <= last; day = day.addDays(1))
        contents.workdays << ExchangedDay{day, weekday};
    return true;
}

} // namespace

CalendarFile::Contents CalendarFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(file.errorString());
    if (file.size() > MaxBytes)
        return refused(QStringLiteral("文件太大"));
    return parse(file.readAll());
}

CalendarFile::Contents CalendarFile::parse(const QByteArray &text)
{
    const QByteArray trimmed = text.trimmed();
    // libical reads a cut-off file without complaint; a calendar ends itself.
    if (!trimmed.startsWith("BEGIN:VCALENDAR") || !trimmed.endsWith("END:VCALENDAR") ||
        text.contains('\0'))
        return refused(QStringLiteral("它不是完整的 iCalendar 日历文件"));

    icalerror_set_errors_are_fatal(0);
    const Component root(icalparser_parse_string(trimmed.constData()));
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT)
        return refused(QStringLiteral("它不是 iCalendar 日历文件"));
    if (icalcomponent_count_errors(root.get()) > 0)
        return refused(QStringLiteral("文件中有格式错误"));

    Contents contents;
    for (icalcomponent *event =
             icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT)) {
        if (!take(event, contents))
            return refused(contents.error);
    }
    contents.ok = true;
    return contents;
}
