#pragma once

#include "app/bridge/music_types.h"
#include "platform/script/descriptor.h"

#include <QByteArray>
#include <QImage>
#include <optional>

// Reading the Music application's answers. Pure functions, thread-safe.
namespace kelo::script_results {

// The state query's 13-item list; missing or unreadable items read as "" or 0, and an empty
// persistent ID (item 10) means no track.
PlaybackSnapshot readSnapshot(const script::Descriptor& result);

// Artwork bytes as an image: all of them, else after skipping 222 bytes, else after skipping 4.
std::optional<QImage> decodeArtwork(const QByteArray& bytes);

} // namespace kelo::script_results
