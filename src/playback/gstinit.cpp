/*
 * Starts GStreamer once per process, skipping the call when it is already initialised.
 */
#include "gstinit.h"

#include <gst/gst.h>

#include <mutex>

namespace GstInit {

void ensure()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!gst_is_initialized())
            gst_init(nullptr, nullptr);
    });
}

} // namespace GstInit
