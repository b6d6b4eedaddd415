#pragma once

#include "music/media_check.h"

#include <QString>
#include <optional>

namespace kelo {

// Whether GStreamer decodes the start of the regular file `path` to audio, as playback would:
// a silent pipeline is made ready to play it. An error, no audio or no answer within a few
// seconds is a refusal. Thread-safe; costs a few tens of milliseconds for a file that decodes.
std::optional<MediaError> checkDecodable(const QString& path);

} // namespace kelo
