#pragma once

#include "app/bridge/music_types.h"
#include "app/controller/music_tab.h"
#include "app/controller/screen.h"
#include "app/library/library_status.h"
#include "core/catalog.h"

#include <QString>
#include <optional>
#include <string>
#include <string_view>

// The decisions of the music pages: what the hub shows, which request a song tap sends, and the
// arithmetic of the now-playing sliders. Pure functions, thread-safe.
namespace kelo::MusicRules {

// What fills the hub below its pivot header.
enum class HubBody { albumGrid, nameList, songList, statusLine };

struct HubContent {
    HubBody body;
    // The status line's text; empty unless the body is the status line.
    QString statusText;
    friend bool operator==(const HubContent&, const HubContent&) = default;
};

// The body of `tab` for the library's `status`: loading and failed readings show their line
// whichever pivot is selected.
HubContent hubContent(const LibraryStatus& status, MusicTab tab);

// The names a name pivot lists: the catalog's artists, playlist names (in the catalog's order,
// equal names repeated) or genres; empty for the other pivots.
std::vector<std::string> pivotNames(const Catalog& catalog, MusicTab tab);

// The id of the first playlist of the catalog named exactly `name`.
std::optional<std::string> playlistNamed(const Catalog& catalog, std::string_view name);

// The songs a page lists: the library's songs for the hub, the album's, artist's, genre's or
// playlist's songs for those pages, nothing for any other screen.
TrackList pageTracks(const Catalog& catalog, const Screen& page);

// The request that a tap on the song at `row` of `tracks`, listed on `page`, sends. A playlist
// page starts the playlist at the song's first entry in it (the list skips entries that are not
// songs); a playlist the catalog no longer holds plays the listed songs as a queue. Requires
// 0 <= row < tracks.size().
PlayRequest songTap(const Catalog& catalog, const Screen& page, TrackList tracks, qsizetype row);

// The seek that moves a track of `duration` seconds, now at `position`, to `fraction` of it.
double seekDelta(double fraction, double duration, double position);
// The volume change that sets the volume to `fraction` × 100, rounded with halves away from zero.
int volumeDelta(double fraction, int volume);
// The slider's fraction for a playback position; 0 for a track without a length.
double progressFraction(double position, double duration);

// Where the pivot strip scrolls so that the label starting at `labelX` in a row `rowWidth` wide
// lies at the leading edge of a strip `stripWidth` wide, as far as the row reaches.
double stripOffset(double labelX, double rowWidth, double stripWidth);

} // namespace kelo::MusicRules
