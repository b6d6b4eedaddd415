/*
 * Builds a made-up library from a seed: artists and genres first, then albums that refer to the
 * artists, songs that refer to albums and genres, and last playlists that refer to song ids. Each
 * stage picks from the vectors filled before it, so their order matters. All random choices come
 * from one generator, so adding or moving a draw changes everything drawn after it.
 */
#include "synthetic_library.h"

#include "core/format.h"

#include <algorithm>
#include <array>
#include <random>
#include <string>

namespace kelo::bench {

namespace {

const std::array<const char*, 40> words = {
    "Love",   "Night",  "The",     "Élan",     "Summer", "Blue",   "Heart",      "Fire",
    "Dream",  "Road",   "River",   "Light",    "Ça",     "Straße", "Zoë",        "ORVO",
    "orvo",   "Echo",   "Lantern", "Owl",      "Willow", "Amber",  "Quiet",      "Harbour",
    "Über",   "Café",   "Noël",    "Ångström", "Mañana", "Dansen", "Kiri",       "Storm",
    "Silver", "Golden", "Track",   "Song",     "Part",   "Side",   "Ｔｏｋｙｏ", "İstanbul",
};

class Names {
public:
    explicit Names(unsigned seed) : random_(seed) {}

    std::string make(int minWords, int maxWords) {
        std::string out;
        // One name in eight gets an article, in either case, even if the first word drawn is "The"
        // too.
        if (pick(8) == 0) out = pick(2) ? "The " : "THE ";
        // Both limits are included: make(1, 3) adds pick(3), 0 to 2, to 1.
        const int count = minWords + pick(maxWords - minWords + 1);
        for (int i = 0; i < count; ++i) {
            if (i > 0) out += ' ';
            out += words[static_cast<std::size_t>(pick(int(words.size())))];
        }
        if (pick(3) == 0) {
            out += ' ';
            out += std::to_string(pick(200));
        }
        return out;
    }
    // A number from 0 to n - 1; the distribution includes both bounds, so `n` must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

private:
    std::mt19937 random_;
};

} // namespace

SyntheticLibrary::SyntheticLibrary(int songs, unsigned seed) {
    Names names(seed);
    // For 10,000 songs this gives 500 artists, 800 albums and 30 playlists; tiny libraries still
    // get one of each.
    artistCount = std::max(1, songs / 20);
    albumCount = std::max(1, songs * 8 / 100);
    const int playlistCount = std::max(1, songs * 3 / 1000);
    std::vector<std::string> artists, genres;
    for (int i = 0; i < artistCount; ++i) {
        std::string artist = names.make(1, 3);
        artist += ' ';
        // The index as last word keeps artists distinct even when the drawn names are equal.
        artist += std::to_string(i);
        artists.push_back(std::move(artist));
    }
    for (int i = 0; i < 40; ++i)
        genres.push_back(names.make(1, 2));
    struct Album {
        std::string title, artist;
        bool compilation;
    };
    // Every artist has albums and every album songs, so the counts are the ones asked for;
    // one album in twenty is a compilation of several track artists.
    std::vector<Album> albums;
    for (int i = 0; i < albumCount; ++i) {
        albums.push_back({names.make(1, 4), artists[static_cast<std::size_t>(i % artistCount)],
                          names.pick(20) == 0});
    }
    tracks.reserve(static_cast<std::size_t>(songs));
    for (int i = 0; i < songs; ++i) {
        // The first songs go to one album each and the rest to random ones: of 10,000, songs 0 to
        // 799 fill the 800 albums once.
        const Album& album =
            albums[static_cast<std::size_t>(i < albumCount ? i : names.pick(albumCount))];
        // The multiplier is odd, so different songs get different 64-bit products, scattered
        // rather than ascending.
        tracks.emplace_back(Format::hexID(0x9E3779B97F4A7C15ULL * std::uint64_t(i + 1)),
                            names.make(1, 5), album.compilation ? names.make(1, 2) : album.artist,
                            album.compilation ? "Various Artists" : "", album.title,
                            names.pick(10) == 0 ? "" : genres[std::size_t(names.pick(40))],
                            names.pick(14), 1 + names.pick(2), 180.0 + names.pick(120),
                            names.pick(50) != 0);
    }
    for (int i = 0; i < playlistCount; ++i) {
        std::vector<std::string> entries;
        // Drawn once, as the start of the countdown: 0 to 99 entries, so a playlist may be empty,
        // and it may hold a song twice.
        for (int j = names.pick(100); j > 0; --j) {
            entries.push_back(tracks[static_cast<std::size_t>(names.pick(songs))].id());
        }
        playlists.emplace_back(Format::hexID(std::uint64_t(i) + 1), names.make(1, 3), entries);
    }
}

} // namespace kelo::bench
