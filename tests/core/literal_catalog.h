#pragma once

#include "core/track.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kelo::testing {

// The catalog's orders computed the slow, literal way: SortKey::less, which makes both keys
// afresh, at every comparison, with stable sorts. The reference the fast catalog is checked
// against, and the baseline of its benchmark.
struct LiteralCatalog {
    LiteralCatalog(const std::vector<Track>& tracks, const std::vector<PlaylistInfo>& playlists);

    std::vector<const Track*> libraryTracks;
    std::vector<const PlaylistInfo*> playlists;
    std::vector<std::string> artists;
    std::vector<std::string> genres;
    std::vector<AlbumKey> allAlbums;
    std::map<std::pair<std::string, std::string>, std::vector<const Track*>> albumTracks;
    std::map<std::string, std::vector<const Track*>> genreTracks;
};

// The album order's rule for two albums (titles first; the artist only for identical titles).
bool literalAlbumLess(const AlbumKey& a, const AlbumKey& b);
// The album track order's rule for two songs of one album.
bool literalAlbumTrackLess(const Track* a, const Track* b);

} // namespace kelo::testing
