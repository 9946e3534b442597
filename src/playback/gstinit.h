#pragma once

// GStreamer is initialised once per process, by whichever part needs it first.
namespace GstInit {

// Safe to call from any thread, any number of times.
void ensure();

} // namespace GstInit
