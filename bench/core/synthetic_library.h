#pragma once

#include "core/track.h"

#include <vector>

namespace kelo::bench {

// A made-up library of `songs` songs with about 8 % as many albums, 5 % as many artists and
// 0.3 % as many playlists, with accented, mixed-case, numbered and "The ..." names.
struct SyntheticLibrary {
    explicit SyntheticLibrary(int songs, unsigned seed = 7);

    std::vector<Track> tracks;
    std::vector<PlaylistInfo> playlists;
    int albumCount = 0;
    int artistCount = 0;
};

} // namespace kelo::bench
