#pragma once

#include <QString>

namespace kelo {

// Whether a PulseAudio server (PulseAudio itself, or PipeWire's pulse server) can be reached, the
// one Qt Multimedia plays through on Linux: $PULSE_SERVER names one, or the per-user socket
// $XDG_RUNTIME_DIR/pulse/native or a system-wide one exists. Thread-safe.
bool soundServerReachable();

// The same, for the given environment values and the system-wide socket's path.
bool soundServerReachable(const QString& pulseServer, const QString& runtimeDirectory,
                          const QString& systemSocket);

} // namespace kelo
