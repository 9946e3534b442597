/*
 * Turns a path into playable URIs and adds up their length. measureInBackground() walks
 * entriesOf() on a detached thread, passes each entry that is not a special local file through
 * uriFor() to one discoverer, and leaves the sum in the shared link. A newer fileGeneration ends
 * the work without a result: it is checked before each entry and again under the link's mutex.
 */
#include "playermedia.h"

#include "localfilename.h"
#include "playlistreader.h"

#include <QCoreApplication>

#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>

#include <sys/stat.h>

#include <thread>

namespace {

constexpr GstClockTime DiscoverTimeout = 3 * GST_SECOND;

// Answers 0 when discovery fails or finds no valid duration, so such an entry adds nothing to the
// sum.
double measureUri(GstDiscoverer *discoverer, const QByteArray &uri)
{
    GError *error = nullptr;
    GstDiscovererInfo *info = gst_discoverer_discover_uri(discoverer, uri.constData(), &error);
    g_clear_error(&error);
    if (!info)
        return 0;
    double seconds = 0;
    const GstClockTime duration = gst_discoverer_info_get_duration(info);
    if (gst_discoverer_info_get_result(info) == GST_DISCOVERER_OK &&
        GST_CLOCK_TIME_IS_VALID(duration))
        seconds = double(duration) / GST_SECOND;
    gst_discoverer_info_unref(info);
    return seconds;
}

} // namespace

namespace PlayerMedia {

QStringList entriesOf(const QString &path)
{
    return PlaylistReader::isPlaylist(path) ? PlaylistReader::entries(path) : QStringList{path};
}

QByteArray uriFor(const QString &entry)
{
    if (entry.contains(QLatin1String("://")))
        return entry.toUtf8();
    gchar *uri = gst_filename_to_uri(LocalFileName::encode(entry).constData(), nullptr);
    if (!uri)
        return {};
    const QByteArray result(uri);
    g_free(uri);
    return result;
}

bool isSpecialLocalFile(const QString &entry)
{
    if (entry.contains(QLatin1String("://")))
        return false;
    struct stat info
    {};
    // stat() follows symbolic links, so a link to a FIFO counts as special; a name that cannot be
    // examined does not.
    return ::stat(LocalFileName::encode(entry).constData(), &info) == 0 && !S_ISREG(info.st_mode);
}

void measureInBackground(std::shared_ptr<PlayerLink> link, quint64 generation, const QString &path)
{
    // A thread of its own: a file that never opens holds this thread only.
    std::thread([link, generation, path] {
        GstDiscoverer *discoverer = gst_discoverer_new(DiscoverTimeout, nullptr);
        double total = 0;
        for (const QString &entry : entriesOf(path)) {
            if (link->fileGeneration.load() != generation)
                break;
            if (discoverer && !isSpecialLocalFile(entry))
                total += measureUri(discoverer, uriFor(entry));
        }
        if (discoverer)
            g_object_unref(discoverer);
        // Held from the last generation check until the report is queued, so the receiver cannot
        // be cleared in between. PlayerLink::post() would lock this non-recursive mutex again and
        // deadlock, hence the direct postEvent() below.
        QMutexLocker locker(&link->mutex);
        if (link->fileGeneration.load() != generation)
            return;
        link->measuredGeneration = generation;
        link->measuredSeconds = total;
        link->measured.wakeAll();
        if (link->receiver) {
            auto *report = new PlayerReport(PlayerReport::Length, generation);
            report->seconds = total;
            QCoreApplication::postEvent(link->receiver, report);
        }
    }).detach();
}

} // namespace PlayerMedia
