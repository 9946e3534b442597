#include "inifile.h"

#include "common/savefailures.h"
#include "common/wholefile.h"
#include "gb18030codec.h"
#include "profiletext.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

// The Windows reader hands back at most this many bytes of a value (a buffer
// of 144 bytes with its terminating NUL).
constexpr qsizetype MaxValueBytes = 143;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

// Text handed to the profile functions ends at a NUL, as a C string does.
QString untilNul(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.first(nul);
}

// A section or key name as the profile functions use it: blanks around it
// removed. A name holding a line break fits no line of the file: nothing.
std::optional<QString> profileName(const QString &name)
{
    QString text = untilNul(name);
    if (text.contains(u'\r') || text.contains(u'\n'))
        return std::nullopt;
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.sliced(begin, end - begin);
}

// A value is written on one line: a line break ends it, so a value can never
// add a line (or a section) to the file. What is kept reads back as on Windows.
QString singleLine(const QString &value)
{
    QString text = untilNul(value);
    const auto lineBreak =
        std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    return text.first(lineBreak - text.cbegin());
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path) {}

QString IniFile::readini(const QString &section, const QString &key, const QString &defaultValue)
{
    const std::optional<QString> sectionName = profileName(section);
    const std::optional<QString> keyName = profileName(key);
    QByteArray bytes;
    const bool loaded = sectionName && keyName && load(bytes);
    Gb18030Codec codec;
    QByteArray value;
    if (loaded) {
        const QByteArray found = ProfileText(bytes, codec).value(*sectionName, *keyName);
        value = Gb18030Codec::truncated(found, MaxValueBytes).toByteArray();
    }
    if (value.isEmpty()) {
        if (loaded)
            update(bytes, codec, *sectionName, *keyName, defaultValue);
        return defaultValue;
    }
    const qsizetype nul = value.indexOf('\0');
    return codec.decode(nul < 0 ? QByteArrayView(value) : QByteArrayView(value).first(nul));
}

QStringList IniFile::readValues(const QString &section, const QStringList &keys) const
{
    QStringList values;
    QByteArray bytes;
    const std::optional<QString> sectionName = profileName(section);
    const bool loaded = sectionName && load(bytes);
    Gb18030Codec codec;
    const ProfileText text(bytes, codec);
    for (const QString &key : keys) {
        const std::optional<QString> keyName = profileName(key);
        QByteArray value;
        if (loaded && keyName)
            value = Gb18030Codec::truncated(text.value(*sectionName, *keyName), MaxValueBytes)
                        .toByteArray();
        const qsizetype nul = value.indexOf('\0');
        values << codec.decode(nul < 0 ? QByteArrayView(value) : QByteArrayView(value).first(nul));
    }
    return values;
}

void IniFile::writeini(const QString &section, const QString &key, const QString &value)
{
    const std::optional<QString> sectionName = profileName(section);
    const std::optional<QString> keyName = profileName(key);
    QByteArray bytes;
    if (!sectionName || !keyName || !load(bytes))
        return;
    Gb18030Codec codec;
    update(bytes, codec, *sectionName, *keyName, value);
}

bool IniFile::writeini(const QList<Entry> &entries)
{
    QByteArray bytes;
    if (!load(bytes))
        return false;
    Gb18030Codec codec;
    bool changed = false;
    for (const Entry &entry : entries) {
        const std::optional<QString> sectionName = profileName(entry.section);
        const std::optional<QString> keyName = profileName(entry.key);
        if (!sectionName || !keyName)
            continue;
        std::optional<QByteArray> updated =
            ProfileText(bytes, codec)
                .withValue(*sectionName, *keyName, codec.encode(singleLine(entry.value)));
        if (updated) {
            bytes = std::move(*updated);
            changed = true;
        }
    }
    return !changed || save(bytes);
}

bool IniFile::hasValue(const QString &section, const QString &key) const
{
    const std::optional<QString> sectionName = profileName(section);
    const std::optional<QString> keyName = profileName(key);
    QByteArray bytes;
    if (!sectionName || !keyName || !load(bytes))
        return false;
    Gb18030Codec codec;
    return !ProfileText(bytes, codec).value(*sectionName, *keyName).isEmpty();
}

void IniFile::update(const QByteArray &bytes, Gb18030Codec &codec, const QString &section,
                     const QString &key, const QString &value) const
{
    const std::optional<QByteArray> updated =
        ProfileText(bytes, codec).withValue(section, key, codec.encode(singleLine(value)));
    if (updated)
        save(*updated);
}

bool IniFile::load(QByteArray &bytes) const
{
    QFile file(m_path);
    if (!file.exists())
        return true;
    if (QFileInfo(m_path).isDir() || !file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// A complete new file replaces the old one, or the old one stays as it was: a
// full disk or a crash never leaves a part. A file we may not write is
// refused, as Windows refuses a read-only one.
bool IniFile::save(const QByteArray &bytes) const
{
    const WholeFile::Result result = WholeFile::write(m_path, bytes);
    if (!result.ok)
        SaveFailures::report(m_path, result.reason, result.diskFull());
    return result.ok;
}

bool IniFile::readsAsOne(const QString &value)
{
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    return ok && number == 1.0;
}
