#pragma once

#include "music/media_check.h"
#include "music/track_metadata.h"

#include <optional>
#include <vector>

namespace kelo {

// Tags, length and artwork of one audio file; the artwork is written once to the art cache.
// Thread-safe (touches only the file and the cache folder).
TrackFacts readTrackFacts(const QString& path);

// The entries of an m3u/m3u8 playlist as absolute paths, in order.
std::optional<MediaError> readPlaylistEntries(const QString& path, std::vector<QString>& entries);

} // namespace kelo
