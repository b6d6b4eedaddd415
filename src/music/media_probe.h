#pragma once

#include <QByteArray>

namespace kelo {

// How many bytes from the start of a file the probe looks at.
inline constexpr int kProbeBytes = 16 * 1024;

// Whether GStreamer's type finders take `head` (the first bytes of a file) for audio or for a
// container that carries audio, as the player's own decoder would before it plays anything.
// Empty bytes, text and noise are not audio. Thread-safe; starts GStreamer when it has not.
bool looksLikeAudio(const QByteArray& head);

} // namespace kelo
