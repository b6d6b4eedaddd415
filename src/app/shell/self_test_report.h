#pragma once

#include "app/bridge/music_types.h"
#include "app/library/library_status.h"
#include "core/catalog.h"

#include <QString>
#include <optional>

namespace kelo {

// The two lines of the music self-test. Thread-safe.

// "library:" status "songs:" n "playlists:" n "artists:" n "albums:" n "genres:" n, the status
// being loading, ready, or failed with its message quoted in parentheses. Each line stays one
// line whatever the texts in it hold: they are escaped.
QString libraryReport(const LibraryStatus& status, const Catalog& catalog);
// "music:" state "vol" volume "track:" title, or "-" for no track; a state the player did not
// make known is "unknown".
QString musicReport(const PlaybackSnapshot& snapshot);
// The standard-error line for a self-test that got no state from the player `service`: what
// went wrong, from the bridge's error, or no answer at all when there is none.
QString musicFailureReport(const QString& service, const std::optional<MusicError>& error);

} // namespace kelo
