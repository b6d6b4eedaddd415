// The catalog's precomputed orders against the literal rule on random, awkward texts.
#include "core/catalog.h"
#include "core/sort_key.h"
#include "literal_catalog.h"
#include "locale_guard.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace kelo {
namespace {

using testing::LiteralCatalog;
using testing::LocaleGuard;

// Pieces that fold, collate or normalise in awkward ways; NFC and NFD forms of the same text.
const std::vector<std::string> pieces = {
    "",
    "the ",
    "The ",
    "THE ",
    "tHe ",
    " The ",
    "Theatre",
    "The",
    "a ",
    "An ",
    "Élan",
    "ÉLAN",
    "E\u0301lan",
    "elan",
    "Édith",
    "Straße",
    "STRASSE",
    "Ça",
    "ça",
    "Zoë",
    "Zoe\u0308",
    "ZOË",
    "Ørsted",
    "Åse",
    "Ähm",
    "Über",
    "ü",
    "ＡＢＣ",
    "ABC",
    "abc",
    "ｶﾀｶﾅ",
    "カタカナ",
    "がっこう",
    "日本",
    "한국",
    "Track ",
    "track ",
    "Disc ",
    "2",
    "10",
    "007",
    "7",
    "42",
    "1000",
    "0",
    "İstanbul",
    "Istanbul",
    "ılık",
    "Σοφος",
    "ΣΟΦΟΣ",
    "Ω",
    "-",
    "!",
    " ",
    "  ",
    "Chata",
    "chleb",
    "Aalborg",
    "aa",
    "csak",
    "Dzsungel",
    "カーテン",
    "ー",
    "เกม",
    "l·l",
    "4",
    "¹²",
    "٣٤",
    "🎵",
    "ᾼ",
    "ǅ",
    "ﬁ",
    "\xc3",
    "Ⅻ",
    "Lanterns",
    "Owls",
    "orvo",
    "ORVO",
    "Willows",
    "amber",
    "Quiet",
    // Vowel signs, viramas and vowel points are parts of their letters, not accents.
    "กิน",
    "กุน",
    "कुल",
    "कल",
    "שָׁלוֹם",
    "שלום",
    "مَرْحَبًا",
    "مرحبا",
    "ກິນ",
    "ຂຸນ",
    "ខ្មែរ",
    "ខមែរ",
    "မြန်မာ",
    "நகரம்",
    "ঙ্ক",
    // Names ending in numbers of every size the numeric order encodes differently.
    "Song 1",
    "Song 73",
    "Song 74",
    "Album 10233",
    "Album 10234",
    "Artist 1042489",
    "Artist 1042490",
    "Disc 99999999",
    "Mix 12345678901234567890",
    "Track 0000042",
};

// Makes a library from a seed. Each draw advances the one generator, so adding, removing or moving
// a draw changes everything generated after it.
class RandomLibrary {
public:
    explicit RandomLibrary(unsigned seed) : random_(seed) {}

    // Joins zero to three pieces, and about one piece in three is followed by a number from 0 to
    // 119. A result can be empty, which gives the catalog blank titles, artists and albums to
    // handle.
    std::string text() {
        std::string out;
        const int count = pick(4);
        for (int i = 0; i < count; ++i) {
            out += pieces[static_cast<std::size_t>(pick(static_cast<int>(pieces.size())))];
            if (pick(3) == 0) out += std::to_string(pick(120));
        }
        return out;
    }
    // Uniform over 0 to n - 1, so n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // Songs draw from small pools of names so that they fall into shared groups. For 2500 songs
    // there are 2500 / 40 + 3 = 65 artist texts, 2500 / 8 + 3 = 315 album texts and 25 genre
    // texts, some of which may be equal.
    void build(int songCount) {
        std::vector<std::string> artists, albums, genres;
        for (int i = 0; i < songCount / 40 + 3; ++i)
            artists.push_back(text());
        for (int i = 0; i < songCount / 8 + 3; ++i)
            albums.push_back(text());
        for (int i = 0; i < 25; ++i)
            genres.push_back(text());
        for (int i = 0; i < songCount; ++i) {
            const auto& artist = artists[static_cast<std::size_t>(pick(int(artists.size())))];
            // About one song in five is filed under the same album artist whatever its own artist
            // is, which makes compilations.
            const std::string albumArtist = pick(5) == 0 ? artists[0] : "";
            const auto& album = albums[static_cast<std::size_t>(pick(int(albums.size())))];
            const std::string genre =
                pick(6) == 0 ? "" : genres[static_cast<std::size_t>(pick(int(genres.size())))];
            // Some duplicate ids, and a few songs outside the library.
            const std::string id = std::to_string(pick(songCount * 9 / 10 + 1));
            // Track numbers run from 0 to 11 and discs from -1 to 2, so zero and negative values
            // get sorted too. With 2500 songs the ids run from 0 to 2250, which forces at least
            // 249 repeats.
            tracks.emplace_back(id, text(), artist, albumArtist, album, genre, pick(12),
                                pick(4) - 1, 100.0, pick(10) != 0);
        }
        // 60 playlists share 50 possible ids, so at least ten repeat one. Entries go up to
        // songCount - 1 while track ids stop at nine tenths of it, so some entries can name no
        // track.
        for (int i = 0; i < 60; ++i) {
            std::vector<std::string> entries;
            for (int j = pick(30); j > 0; --j)
                entries.push_back(std::to_string(pick(songCount)));
            playlists.emplace_back(std::to_string(pick(50)), text(), entries);
        }
    }

    std::vector<Track> tracks;
    std::vector<PlaylistInfo> playlists;

private:
    std::mt19937 random_;
};

// Lists whose input order is not defined (the keys of a map): the same names, ordered so
// that no later one sorts before an earlier one.
void expectOrderedSet(const std::vector<std::string>& fast,
                      const std::vector<std::string>& literal) {
    // Multisets ignore the order but still catch a missing, extra or repeated name.
    EXPECT_EQ(std::multiset<std::string>(fast.begin(), fast.end()),
              std::multiset<std::string>(literal.begin(), literal.end()));
    // Neighbours are enough here as long as the sort key's order is transitive. Equal keys pass
    // either way round.
    for (std::size_t i = 1; i < fast.size(); ++i) {
        EXPECT_FALSE(SortKey::less(fast[i], fast[i - 1])) << fast[i - 1] << " | " << fast[i];
    }
}

struct OrderCase {
    const char* locale;
    unsigned seed;
    int songs;
};

// Each parameter is one locale with its own seed and library size.
class CatalogOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(CatalogOrder, EqualsTheLiteralRule) {
    // Set before either catalog is built and kept to the end, because the orders and the later
    // SortKey comparisons depend on the locale.
    LocaleGuard locale(GetParam().locale);
    RandomLibrary library(GetParam().seed);
    library.build(GetParam().songs);
    // The catalog takes copies; the literal reference works on the same records in place.
    const Catalog catalog(library.tracks, library.playlists);
    // Refers to the records inside the library, so the library must stay alive and unchanged while
    // this is used.
    const LiteralCatalog literal(library.tracks, library.playlists);
    // Songs are compared by value; the random texts make equal records rare.
    const auto same = [&](TrackList fast, const std::vector<const Track*>& slow) {
        // An ASSERT in a lambda leaves only the lambda: a wrong size skips the indexing below, and
        // the test then goes on with the next list.
        ASSERT_EQ(fast.size(), slow.size());
        for (std::size_t i = 0; i < slow.size(); ++i)
            ASSERT_EQ(fast[i], *slow[i]) << i;
    };

    same(catalog.libraryTracks(), literal.libraryTracks);
    ASSERT_EQ(catalog.playlists().size(), literal.playlists.size());
    for (std::size_t i = 0; i < literal.playlists.size(); ++i) {
        EXPECT_EQ(catalog.playlists()[i], *literal.playlists[i]) << i;
    }
    expectOrderedSet(catalog.artists(), literal.artists);
    expectOrderedSet(catalog.genres(), literal.genres);

    for (const auto& [genre, songs] : literal.genreTracks)
        same(catalog.tracksForGenre(genre), songs);
    // Walks the groups of the literal reference, so a group that the catalog lost shows up as a
    // size mismatch.
    for (const auto& [key, songs] : literal.albumTracks) {
        same(catalog.tracksForAlbum(AlbumKey(key.first, key.second)), songs);
    }

    // Album order: the rule leaves some pairs undefined, so check every pair against it.
    const auto& albums = catalog.allAlbums();
    ASSERT_EQ(albums.size(), literal.allAlbums.size());
    // Comparing neighbours would not do: where the rule is not transitive, a later album can
    // belong before a much earlier one although each adjacent pair looks right.
    for (std::size_t i = 0; i < albums.size(); ++i) {
        for (std::size_t j = i + 1; j < albums.size(); ++j) {
            ASSERT_FALSE(testing::literalAlbumLess(albums[j], albums[i]))
                << albums[i].title() << " | " << albums[j].title();
        }
    }
    // The pair check says nothing about which albums are present, so each expected key is looked
    // up as well.
    for (const AlbumKey& key : literal.allAlbums) {
        EXPECT_NE(std::find(albums.begin(), albums.end(), key), albums.end());
    }

    for (const std::string& artist : catalog.artists()) {
        const auto& own = catalog.albumsForArtist(artist);
        // An artist's songs are the songs of their albums joined in album order. The expected list
        // follows the catalog's own album order, since albums with equal title keys may stand
        // either way round; the loop checks separately that titles do not go backwards.
        std::vector<const Track*> expected;
        for (std::size_t i = 0; i < own.size(); ++i) {
            EXPECT_EQ(own[i].artist(), artist);
            if (i > 0) {
                EXPECT_FALSE(SortKey::less(own[i].title(), own[i - 1].title()));
            }
            const auto& songs = literal.albumTracks.at({own[i].artist(), own[i].title()});
            expected.insert(expected.end(), songs.begin(), songs.end());
        }
        same(catalog.tracksForArtist(artist), expected);
    }
    // Tiles run parallel to the albums: tile i carries the key of album i, the id of its first
    // song in album order and its number of songs.
    for (std::size_t i = 0; i < albums.size(); ++i) {
        const auto& songs = literal.albumTracks.at({albums[i].artist(), albums[i].title()});
        EXPECT_EQ(catalog.albumTiles()[i],
                  AlbumTile(albums[i], songs.front()->id(), std::int64_t(songs.size())));
    }
}

// The locale doubles as the test name. GoogleTest wants those unique and made of letters, digits
// and underscores, so a second case for a locale would need another naming rule.
INSTANTIATE_TEST_SUITE_P(Locales, CatalogOrder,
                         ::testing::Values(OrderCase{"en_US", 1, 2500}, OrderCase{"de_DE", 2, 2500},
                                           OrderCase{"tr_TR", 3, 2500}, OrderCase{"sv_SE", 4, 1200},
                                           OrderCase{"cs_CZ", 5, 1200}, OrderCase{"da_DK", 6, 1200},
                                           OrderCase{"ja_JP", 7, 1200}, OrderCase{"hu_HU", 8, 1200},
                                           OrderCase{"th_TH", 9, 1200},
                                           OrderCase{"en_US_POSIX", 10, 1200}),
                         [](const auto& test) { return std::string(test.param.locale); });

} // namespace
} // namespace kelo
