/*
 * Turns the emergency settings in bell.ini into values the signal can use, and writes them back.
 * Each signal's keys are built from keyOf() and a field name, so reading and writing meet on the
 * same entries. read() starts from defaults() and lays over it what the file gives and what passes
 * the checks, so a missing or unusable entry still leaves a pattern that sounds. The volume level
 * and the hotkey are shared by all signals and stand under keys of their own.
 */
#include "emergencypattern.h"

#include "settings/inifile.h"

#include <QCoreApplication>

#include <optional>

namespace {

const QString LevelKey = QStringLiteral("level");
const QString HotkeyKey = QStringLiteral("hotkey");
constexpr int DefaultLevel = 100;

QString key(SignalKind kind, const char *field)
{
    return EmergencyPattern::keyOf(kind) + QLatin1Char('_') + QLatin1String(field);
}

// A whole number, or nothing when the text is empty or no number.
std::optional<int> number(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

namespace {

// The literals are marked for translation but returned as written. name() passes them on unchanged
// for the log, and shownName() looks them up, so the context given here must match the one used
// there.
const char *rawName(SignalKind kind)
{
    switch (kind) {
    case SignalKind::Evacuate:
        return QT_TRANSLATE_NOOP("EmergencyPattern", "疏散");
    case SignalKind::Lockdown:
        return QT_TRANSLATE_NOOP("EmergencyPattern", "封闭");
    case SignalKind::Shelter:
        return QT_TRANSLATE_NOOP("EmergencyPattern", "就地避险");
    case SignalKind::AllClear:
        return QT_TRANSLATE_NOOP("EmergencyPattern", "解除");
    }
    return "";
}

} // namespace

QString EmergencyPattern::name(SignalKind kind)
{
    return QString::fromUtf8(rawName(kind));
}

QString EmergencyPattern::shownName(SignalKind kind)
{
    return QCoreApplication::translate("EmergencyPattern", rawName(kind));
}

QString EmergencyPattern::keyOf(SignalKind kind)
{
    switch (kind) {
    case SignalKind::Evacuate:
        return QStringLiteral("evacuate");
    case SignalKind::Lockdown:
        return QStringLiteral("lockdown");
    case SignalKind::Shelter:
        return QStringLiteral("shelter");
    case SignalKind::AllClear:
        return QStringLiteral("allclear");
    }
    return {};
}

EmergencyPattern EmergencyPattern::defaults(SignalKind kind)
{
    // The order is kind, file, seconds on, seconds off, times. Three signals repeat until they are
    // ended; the all-clear sounds once for 8 seconds and then ends by itself.
    switch (kind) {
    case SignalKind::Evacuate:
        return {kind, {}, 10, 5, 0};
    case SignalKind::Lockdown:
        return {kind, {}, 8, 4, 0};
    case SignalKind::Shelter:
        return {kind, {}, 6, 6, 0};
    case SignalKind::AllClear:
        return {kind, {}, 8, 0, 1};
    }
    return {};
}

EmergencyPattern EmergencyPattern::read(const IniFile &settings, SignalKind kind,
                                        QStringList *problems)
{
    const QStringList values = settings.readValues(
        section(), {key(kind, "file"), key(kind, "on"), key(kind, "off"), key(kind, "times")});
    EmergencyPattern pattern = defaults(kind);
    pattern.file = values[0].trimmed();
    const auto on = number(values[1]);
    const auto off = number(values[2]);
    const auto times = number(values[3]);
    const bool rhythmGiven = !values[1].trimmed().isEmpty() || !values[2].trimmed().isEmpty();
    // An empty field counts as valid and keeps its default, but one bad field rejects the pair.
    // For the evacuation signal, on "12" with off empty gives 12 and 5, whereas on "0" with off
    // "3" gives the default 10 and 5.
    const bool rhythmValid = (values[1].trimmed().isEmpty() || (on && *on > 0)) &&
                             (values[2].trimmed().isEmpty() || (off && *off >= 0));
    if (rhythmGiven && rhythmValid) {
        pattern.onSeconds = on.value_or(pattern.onSeconds);
        pattern.offSeconds = off.value_or(pattern.offSeconds);
    } else if (rhythmGiven && problems) {
        problems->append(name(kind) + QStringLiteral("信号的节奏无效（响 ") + values[1].trimmed() +
                         QStringLiteral(" 秒，停 ") + values[2].trimmed() +
                         QStringLiteral(" 秒），改用默认节奏"));
    }
    // The count is judged apart from the rhythm, so a bad count leaves a good rhythm in force. 0
    // is accepted and means no end by itself; "-1" falls back to the default and is reported if
    // the caller passed a list.
    if (times && *times >= 0)
        pattern.times = *times;
    else if (!values[3].trimmed().isEmpty() && problems)
        problems->append(name(kind) + QStringLiteral("信号的次数无效（") + values[3].trimmed() +
                         QStringLiteral("），改用默认次数"));
    return pattern;
}

void EmergencyPattern::write(IniFile &settings) const
{
    settings.writeini({{section(), key(kind, "file"), file},
                       {section(), key(kind, "on"), QString::number(onSeconds)},
                       {section(), key(kind, "off"), QString::number(offSeconds)},
                       {section(), key(kind, "times"), QString::number(times)}});
}

int EmergencyPattern::level(const IniFile &settings)
{
    const auto value = number(settings.readValues(section(), {LevelKey}).value(0));
    // A number out of range is pulled to the nearest limit, 0 to 1 and 250 to 100; text that is no
    // number gives the default.
    return value ? qBound(1, *value, 100) : DefaultLevel;
}

void EmergencyPattern::writeLevel(IniFile &settings, int percent)
{
    settings.writeini(section(), LevelKey, QString::number(qBound(1, percent, 100)));
}

QString EmergencyPattern::hotkey(const IniFile &settings)
{
    // A missing entry means the default keys, while a stored "0" means the operator wants none, so
    // the two cases have to be told apart before the value is read.
    if (!settings.hasValue(section(), HotkeyKey))
        return defaultHotkey();
    const QString keys = settings.readValues(section(), {HotkeyKey}).value(0).trimmed();
    return keys == QLatin1String("0") ? QString() : keys;
}

void EmergencyPattern::writeHotkey(IniFile &settings, const QString &keys)
{
    // An empty value would read as "not set" and bring the default back.
    settings.writeini(section(), HotkeyKey, keys.isEmpty() ? QStringLiteral("0") : keys);
}
