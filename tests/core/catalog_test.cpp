/*
 * Pins the catalog's lists, groups and lookups on small libraries written out by hand. Songs are
 * given as short records that convert to tracks, and results are reduced to ids or "artist/title"
 * strings so that a whole order fits in one comparison. The fixture sets an en_US locale before
 * each test body, because the expected orders depend on collation; the last test puts a Turkish
 * one on top.
 */
#include "core/catalog.h"
#include "locale_guard.h"

#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

namespace kelo {
namespace {

using testing::LocaleGuard;

// Filled by position, so the field order is part of each table below. Left-out fields mean track
// 0, disc 1 and in the library.
struct Song {
    std::string id, title, artist, albumArtist, album, genre;
    std::int64_t track = 0, disc = 1;
    bool inLibrary = true;
    // Implicit on purpose of use: it lets a braced list of songs serve as the catalog's list of
    // tracks.
    operator Track() const {
        return Track(id, title, artist, albumArtist, album, genre, track, disc, 180, inLibrary);
    }
};

std::vector<std::string> ids(TrackList list) {
    std::vector<std::string> out;
    for (const Track& track : list)
        out.push_back(track.id());
    return out;
}

// Joins artist and title, since albums by different artists may share a title.
std::vector<std::string> titles(std::span<const AlbumKey> keys) {
    std::vector<std::string> out;
    for (const AlbumKey& key : keys)
        out.push_back(key.artist() + "/" + key.title());
    return out;
}

using Ids = std::vector<std::string>;

class CatalogTest : public ::testing::Test {
    LocaleGuard locale_{"en_US"};
};

TEST_F(CatalogTest, EmptyCatalog) {
    const Catalog built({}, {});
    // A catalog built from nothing and the shared empty one must answer alike. Unknown keys give
    // empty lists, and an unknown id gives a null pointer.
    for (const Catalog* catalog : {&built, Catalog::empty().get()}) {
        EXPECT_TRUE(catalog->tracksByID().empty());
        EXPECT_TRUE(catalog->libraryTracks().empty());
        EXPECT_TRUE(catalog->playlists().empty());
        EXPECT_TRUE(catalog->artists().empty());
        EXPECT_TRUE(catalog->genres().empty());
        EXPECT_TRUE(catalog->allAlbums().empty());
        EXPECT_TRUE(catalog->albumTiles().empty());
        EXPECT_TRUE(catalog->albumsForArtist("Unknown Artist").empty());
        EXPECT_TRUE(catalog->tracksForAlbum(AlbumKey("Unknown Artist", "Unknown Album")).empty());
        EXPECT_TRUE(catalog->tracksForArtist("").empty());
        EXPECT_TRUE(catalog->tracksForGenre("").empty());
        EXPECT_TRUE(catalog->tracksForPlaylist("").empty());
        EXPECT_EQ(catalog->track("0000000000000001"), nullptr);
    }
    // Both calls must return the same object, not two equal ones.
    EXPECT_EQ(Catalog::empty().get(), Catalog::empty().get());
}

TEST_F(CatalogTest, ListsAndGroups) {
    const Catalog catalog(
        {
            Song{"01", "Track 10", "ORVO", "", "Hits", "Rock"},
            Song{"02", "track 2", "orvo", "", "Hits", "rock"},
            Song{"03", "The Anthem", "Kiri", "", "Live", ""},
            Song{"04", "Away", "", "", "", "Rock"},
            Song{"05", "Outside", "Kiri", "", "Live", "Jazz", 0, 1, false},
            Song{"06", "anthem", "Kiri", "", "Live", "Jazz"},
        },
        {});
    // The leading article and the case are ignored, so "The Anthem" and "anthem" tie and keep
    // their input order, 03 before 06. "Away" follows, and "track 2" comes before "Track 10"
    // because digits compare as numbers. Song 05 is outside the library and missing.
    EXPECT_EQ(ids(catalog.libraryTracks()), (Ids{"03", "06", "04", "02", "01"}));
    // Artists and genres that differ only in case are distinct names with equal keys.
    ASSERT_EQ(catalog.artists().size(), 4u);
    // Only the ends are checked: "ORVO" and "orvo" lie between them with equal keys, in no fixed
    // order.
    EXPECT_EQ(catalog.artists()[0], "Kiri");
    EXPECT_EQ(catalog.artists()[3], "Unknown Artist");
    // Jazz, Rock and rock; a blank genre forms no group.
    ASSERT_EQ(catalog.genres().size(), 3u);
    EXPECT_EQ(catalog.genres()[0], "Jazz");
    EXPECT_EQ(ids(catalog.tracksForGenre("Jazz")), (Ids{"06"}));
    // Song 02 has the genre "rock", which is another group, and "Away" sorts before "Track 10".
    EXPECT_EQ(ids(catalog.tracksForGenre("Rock")), (Ids{"04", "01"}));
    EXPECT_TRUE(catalog.tracksForGenre("").empty());
    EXPECT_TRUE(catalog.tracksForGenre("Blues").empty());
    EXPECT_EQ(ids(catalog.tracksForAlbum(AlbumKey("Unknown Artist", "Unknown Album"))),
              (Ids{"04"}));
    // The song outside the library is only reachable by id.
    EXPECT_EQ(catalog.tracksByID().size(), 6u);
    ASSERT_NE(catalog.track("05"), nullptr);
    EXPECT_EQ(ids(catalog.tracksForArtist("Kiri")), (Ids{"03", "06"}));
}

TEST_F(CatalogTest, AlbumOrder) {
    const Catalog catalog(
        {
            Song{"01", "a", "Zed", "", "Greatest Hits", ""},
            Song{"02", "b", "Abe", "", "Greatest Hits", ""},
            Song{"03", "c", "Kiri", "", "The Willows", ""},
            Song{"04", "d", "Kiri", "", "Amber Lights", ""},
            Song{"05", "e", "", "", "", ""},
            Song{"06", "f", "Kiri", "", "Album 10", ""},
            Song{"07", "g", "Kiri", "", "Album 9", ""},
        },
        {});
    // Sorted by title first, then by artist. "Album 9" precedes "Album 10" by number, the two
    // "Greatest Hits" are split by Abe before Zed, and "The Willows" sorts under W, after "Unknown
    // Album".
    EXPECT_EQ(titles(catalog.allAlbums()),
              (Ids{"Kiri/Album 9", "Kiri/Album 10", "Kiri/Amber Lights", "Abe/Greatest Hits",
                   "Zed/Greatest Hits", "Unknown Artist/Unknown Album", "Kiri/The Willows"}));
    EXPECT_EQ(titles(catalog.albumsForArtist("Kiri")),
              (Ids{"Kiri/Album 9", "Kiri/Album 10", "Kiri/Amber Lights", "Kiri/The Willows"}));
    // Sorting ignores case, but lookup does not.
    EXPECT_TRUE(catalog.albumsForArtist("kiri").empty());
    ASSERT_EQ(catalog.albumTiles().size(), catalog.allAlbums().size());
    for (std::size_t i = 0; i < catalog.allAlbums().size(); ++i) {
        EXPECT_EQ(catalog.albumTiles()[i].key(), catalog.allAlbums()[i]);
    }
}

TEST_F(CatalogTest, AlbumTrackOrderAndTiles) {
    const Catalog catalog(
        {
            Song{"01", "Zulu", "Kiri", "", "Live", "", 1, 2},
            Song{"02", "Bravo", "Kiri", "", "Live", "", 2, 1},
            Song{"03", "Yankee", "Kiri", "", "Live", "", 1, 1},
            Song{"04", "Same", "Kiri", "", "Live", "", 5, 1},
            Song{"05", "SAME", "Kiri", "", "Live", "", 5, 1},
            Song{"06", "Alpha", "Kiri", "", "Live", "", 5, 1},
            Song{"07", "Minus", "Kiri", "", "Live", "", 9, -1},
            Song{"08", "Other", "Kiri", "", "Solo", "", 1, 1},
        },
        {});
    const AlbumKey live("Kiri", "Live");
    // Disc comes first, then track, then title. Song 07 leads with disc -1 despite its track 9;
    // disc 1 gives tracks 1 and 2 (03, 02), then the three songs on track 5: "Alpha" before "Same"
    // and "SAME", which tie and stay in input order. Disc 2 ends the list with 01.
    EXPECT_EQ(ids(catalog.tracksForAlbum(live)), (Ids{"07", "03", "02", "06", "04", "05", "01"}));
    // Album by album: all of "Live" in its own order, then "Solo".
    EXPECT_EQ(ids(catalog.tracksForArtist("Kiri")),
              (Ids{"07", "03", "02", "06", "04", "05", "01", "08"}));
    ASSERT_EQ(catalog.albumTiles().size(), 2u);
    // The tile takes the id of the first song in album order, 07, not the first one passed in.
    EXPECT_EQ(catalog.albumTiles()[0], AlbumTile(live, "07", 7));
    EXPECT_EQ(catalog.albumTiles()[1], AlbumTile(AlbumKey("Kiri", "Solo"), "08", 1));
    EXPECT_TRUE(catalog.tracksForAlbum(AlbumKey("Kiri", "live")).empty());
}

TEST_F(CatalogTest, CompilationsAndAlbumArtists) {
    const Catalog catalog(
        {
            Song{"01", "One", "Orvo", "Various Artists", "Summer", ""},
            Song{"02", "Two", "Kiri", "Various Artists", "Summer", ""},
            Song{"03", "Three", "Kiri", "", "Summer", ""},
        },
        {});
    // A given album artist replaces the song's artist for grouping. Orvo appears only on a song
    // with an album artist and so is no artist of the catalog, while Kiri stays because of song
    // 03.
    EXPECT_EQ(catalog.artists(), (std::vector<std::string>{"Kiri", "Various Artists"}));
    EXPECT_EQ(ids(catalog.tracksForAlbum(AlbumKey("Various Artists", "Summer"))),
              (Ids{"01", "02"}));
    // The two "Summer" albums are separate, since the artist is part of the key.
    EXPECT_EQ(titles(catalog.albumsForArtist("Kiri")), (Ids{"Kiri/Summer"}));
    EXPECT_TRUE(catalog.albumsForArtist("Orvo").empty());
    EXPECT_TRUE(catalog.tracksForArtist("Orvo").empty());
}

TEST_F(CatalogTest, DuplicateIds) {
    const Catalog catalog(
        {
            Song{"01", "First", "Kiri", "", "A", ""},
            Song{"01", "Second", "Kiri", "", "A", ""},
        },
        {PlaylistInfo("P", "Mix", {"01"})});
    ASSERT_EQ(catalog.tracksByID().size(), 1u);
    // The later record wins the id, but the library and album lists keep both. Playlists hold ids,
    // so they reach only the winner.
    EXPECT_EQ(catalog.track("01")->title(), "Second");
    EXPECT_EQ(catalog.libraryTracks().size(), 2u);
    EXPECT_EQ(catalog.tracksForAlbum(AlbumKey("Kiri", "A")).size(), 2u);
    ASSERT_EQ(catalog.tracksForPlaylist("P").size(), 1u);
    EXPECT_EQ(catalog.tracksForPlaylist("P")[0].title(), "Second");
}

TEST_F(CatalogTest, Playlists) {
    const Catalog catalog(
        {
            Song{"01", "One", "Kiri", "", "A", ""},
            Song{"02", "Two", "Kiri", "", "A", "", 0, 1, false},
        },
        {
            PlaylistInfo("P1", "zz Mix", {"02", "FF", "01", "02"}),
            PlaylistInfo("P2", "Radio", {"FF", "EE"}),
            PlaylistInfo("P1", "Another P1", {"01"}),
            PlaylistInfo("P3", "The Best", {}),
            PlaylistInfo("P4", "radio", {"01"}),
        });
    std::vector<std::string> names;
    for (const PlaylistInfo& playlist : catalog.playlists())
        names.push_back(playlist.name());
    // "The Best" sorts under B, and "Radio" and "radio" tie and keep their input order.
    EXPECT_EQ(names, (Ids{"Another P1", "The Best", "Radio", "radio", "zz Mix"}));
    // The first playlist in name order owns a shared id.
    EXPECT_EQ(ids(catalog.tracksForPlaylist("P1")), (Ids{"01"}));
    // Entries that name no track are dropped, so a playlist of such entries, one without entries
    // and an unknown id all give an empty list.
    EXPECT_TRUE(catalog.tracksForPlaylist("P2").empty());
    EXPECT_TRUE(catalog.tracksForPlaylist("P3").empty());
    EXPECT_TRUE(catalog.tracksForPlaylist("P9").empty());

    const Catalog other({Song{"01", "One", "Kiri", "", "A", ""},
                         Song{"02", "Two", "Kiri", "", "A", "", 0, 1, false}},
                        {PlaylistInfo("P1", "Mix", {"02", "FF", "01", "02"})});
    // Entry order and repeats are kept, only "FF" is dropped, and song 02 appears although it is
    // outside the library.
    EXPECT_EQ(ids(other.tracksForPlaylist("P1")), (Ids{"02", "01", "02"}));
    // The song outside the library is in no other list.
    EXPECT_EQ(ids(other.libraryTracks()), (Ids{"01"}));
    EXPECT_EQ(ids(other.tracksForAlbum(AlbumKey("Kiri", "A"))), (Ids{"01"}));
    EXPECT_EQ(other.albumTiles()[0].trackCount(), 1);
}

TEST_F(CatalogTest, QueriesMatchCanonicallyEquivalentNames) {
    // Stored with precomposed letters and queried with a base letter plus a combining mark. The
    // two spellings must match, yet "Bjork" without the mark is a different name: lookup
    // normalises but does not strip accents.
    const Catalog catalog({Song{"01", "One", "Bj\u00f6rk", "", "Caf\u00e9", "J\u00e1zz"}}, {});
    EXPECT_EQ(catalog.tracksForArtist("Bjo\u0308rk").size(), 1u);
    EXPECT_EQ(catalog.albumsForArtist("Bjo\u0308rk").size(), 1u);
    EXPECT_EQ(catalog.tracksForGenre("Ja\u0301zz").size(), 1u);
    EXPECT_EQ(catalog.tracksForAlbum(AlbumKey("Bjo\u0308rk", "Cafe\u0301")).size(), 1u);
    EXPECT_TRUE(catalog.tracksForArtist("Bjork").empty());
}

TEST_F(CatalogTest, SecondLocale) {
    // Replaces the fixture's locale before the catalog is built, since the orders are worked out
    // then. Under English rules "ilk" would come before "Irmak", giving 01, 02, 03.
    LocaleGuard turkish("tr_TR");
    const Catalog catalog({Song{"01", "ilk", "A", "", "X", ""},
                           Song{"02", "Irmak", "A", "", "X", ""},
                           Song{"03", "İz", "A", "", "X", ""}},
                          {});
    // Turkish: ı before i, and İ is the capital of i.
    EXPECT_EQ(ids(catalog.libraryTracks()), (Ids{"02", "01", "03"}));
}

} // namespace
} // namespace kelo
