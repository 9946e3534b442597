/*
 * Turns the text typed for a calendar subscription into settings ready to be stored, or into one
 * translated message saying why it is refused. check() trims the address once and works on that
 * copy, so what it tests is what it hands back. warning() answers separately and blocks nothing.
 * No state is kept between calls.
 */
#include "subscriptionentry.h"

#include "gb18030codec.h"

#include <QFileInfo>
#include <QUrl>

namespace {

bool isWebAddress(const QString &address)
{
    return address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
}

bool isPlainHttp(const QString &address)
{
    return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
}

} // namespace

QString SubscriptionEntry::insecureText()
{
    return tr("http:// 不加密，校历在传输中可能被改动；请尽量使用 https://。");
}

QString SubscriptionEntry::warning(const QString &address)
{
    return isPlainHttp(address.trimmed()) ? insecureText() : QString();
}

SubscriptionEntry::Outcome SubscriptionEntry::check(const QString &address, int intervalHours)
{
    Outcome outcome;
    const QString trimmed = address.trimmed();
    // The limit counts encoded bytes, not characters: 71 common Chinese characters at two bytes
    // each make 142 and pass, 72 make 144 and are refused.
    if (Gb18030Codec().encode(trimmed).size() > MaxAddressBytes) {
        outcome.error = tr("订阅地址太长（最多 %1 个字节）。").arg(MaxAddressBytes);
        return outcome;
    }
    if (isWebAddress(trimmed)) {
        const QUrl url(trimmed, QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty()) {
            outcome.error = tr("订阅地址“%1”无效。").arg(trimmed);
            return outcome;
        }
    } else if (!trimmed.isEmpty()) {
        const bool fileUrl = trimmed.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
        const QString path = fileUrl ? QUrl(trimmed).toLocalFile() : trimmed;
        if (!path.startsWith(QLatin1Char('/'))) {
            outcome.error =
                tr("订阅地址须以 https:// 或 http:// 开头，或是本机上一个文件的完整路径。");
            return outcome;
        }
        if (!QFileInfo(path).isFile()) {
            outcome.error = tr("找不到文件“%1”。").arg(path);
            return outcome;
        }
    }
    // An empty address gets here too, so ending a subscription still needs a listed interval.
    if (!CalendarSubscriptionSettings::intervals().contains(intervalHours)) {
        outcome.error = tr("请选择刷新间隔。");
        return outcome;
    }
    outcome.ok = true;
    outcome.settings.address = trimmed;
    outcome.settings.intervalHours = intervalHours;
    return outcome;
}
