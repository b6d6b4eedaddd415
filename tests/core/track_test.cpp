#include "core/track.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unordered_set>

namespace kelo {
namespace {

// Gives a complete track of which a test changes only what it cares about. The ID is fixed, so two
// calls with the same arguments yield equal tracks.
Track song(std::string title = "Song", std::string artist = "Artist", std::string albumArtist = "",
           std::string album = "Album") {
    return Track("00000000000000A1", title, artist, albumArtist, album, "Rock", 3, 1, 201.5, true);
}

// The album artist wins over the artist, and "Unknown Artist" appears only when both are empty.
// The album falls back to "Unknown Album" on its own.
TEST(Track, ListArtistAndAlbum) {
    const struct {
        std::string artist, albumArtist, album, listArtist, listAlbum;
    } cases[] = {
        {"Orvo", "", "Hits", "Orvo", "Hits"},
        {"Orvo", "Various Artists", "Hits", "Various Artists", "Hits"},
        {"", "Various Artists", "", "Various Artists", "Unknown Album"},
        {"", "", "", "Unknown Artist", "Unknown Album"},
        // Only texts with no characters at all are empty; nothing is trimmed.
        {" ", "", " ", " ", " "},
    };
    for (const auto& c : cases) {
        const Track track = song("t", c.artist, c.albumArtist, c.album);
        EXPECT_EQ(track.listArtist(), c.listArtist) << c.artist << "/" << c.albumArtist;
        EXPECT_EQ(track.listAlbum(), c.listAlbum) << c.album;
    }
}

// Starts with all names empty, so list names worked out once at construction and not refreshed by
// the setters would still read "Unknown Artist" and "Unknown Album".
TEST(Track, DerivedNamesFollowChanges) {
    Track track = song("t", "", "", "");
    track.setArtist("Orvo");
    track.setAlbum("Hits");
    EXPECT_EQ(track.listArtist(), "Orvo");
    EXPECT_EQ(track.listAlbum(), "Hits");
    track.setAlbumArtist("Various Artists");
    EXPECT_EQ(track.listArtist(), "Various Artists");
}

// Each change is applied to a fresh copy of the base, so exactly one field differs at a time and a
// field forgotten in the comparison makes its own entry fail. The ID is covered by a separately
// constructed track at the end.
TEST(Track, EqualityCoversEveryField) {
    const Track base = song();
    const std::function<void(Track&)> changes[] = {
        [](Track& t) { t.setTitle("Other"); },
        [](Track& t) { t.setArtist("Other"); },
        [](Track& t) { t.setAlbumArtist("Other"); },
        [](Track& t) { t.setAlbum("Other"); },
        [](Track& t) { t.setGenre("Other"); },
        [](Track& t) { t.setTrackNumber(4); },
        [](Track& t) { t.setDiscNumber(2); },
        [](Track& t) { t.setDuration(201.25); },
        [](Track& t) { t.setInLibrary(false); },
        // Case never counts for equality.
        [](Track& t) { t.setTitle("song"); },
    };
    EXPECT_EQ(base, song());
    // Hashes are compared only for equal tracks; unequal ones are allowed to collide.
    EXPECT_EQ(std::hash<Track>{}(base), std::hash<Track>{}(song()));
    for (const auto& change : changes) {
        Track other = base;
        change(other);
        EXPECT_NE(base, other);
    }
    const Track otherID("00000000000000A2", "Song", "Artist", "", "Album", "Rock", 3, 1, 201.5,
                        true);
    EXPECT_NE(base, otherID);
}

TEST(Track, CanonicallyEquivalentTextsAreEqual) {
    // Precomposed é against e + combining acute, in every text field.
    const Track composed("ID", "Caf\u00e9", "Bj\u00f6rk", "\u00c9lan", "No\u00ebl", "J\u00e1zz", 1,
                         1, 10, true);
    const Track decomposed("ID", "Cafe\u0301", "Bjo\u0308rk", "E\u0301lan", "Noe\u0308l",
                           "Ja\u0301zz", 1, 1, 10, true);
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(std::hash<Track>{}(composed), std::hash<Track>{}(decomposed));
    // The getter returns the precomposed form although the decomposed one was passed in, so the
    // text is normalized when stored and not merely when compared.
    EXPECT_EQ(decomposed.title(), "Caf\u00e9");

    Track changed = composed;
    // Setters have to normalize as the constructor does, or a track would stop being equal to
    // itself after its own title was set again.
    changed.setTitle("Cafe\u0301");
    EXPECT_EQ(changed, composed);
    // Different letters are not folded: equality is not the sort key's.
    changed.setTitle("Cafe");
    EXPECT_NE(changed, composed);

    EXPECT_EQ(AlbumKey("Bjo\u0308rk", "Post"), AlbumKey("Bj\u00f6rk", "Post"));
    EXPECT_EQ(PlaylistInfo("P", "Me\u0301lange", {"A"}), PlaylistInfo("P", "M\u00e9lange", {"A"}));
}

// Normalization sorts combining marks by class: the dot below (220) goes before the dot above
// (230). So q, U+0307, U+0323 is reordered to q, U+0323, U+0307, which is the other string.
// Composing letters alone would not make these two equal.
TEST(Track, CanonicalEquivalenceInEveryRecordsHash) {
    // Two marks below and above in either order are one text, though no precomposed form exists.
    const std::string above = "q\u0307\u0323", below = "q\u0323\u0307";
    const Track a("ID", above, above, above, above, above, 1, 1, 10, true);
    const Track b("ID", below, below, below, below, below, 1, 1, 10, true);
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<Track>{}(a), std::hash<Track>{}(b));
    const AlbumKey keyA(above, "Cafe\u0301"), keyB(below, "Caf\u00e9");
    EXPECT_EQ(keyA, keyB);
    EXPECT_EQ(std::hash<AlbumKey>{}(keyA), std::hash<AlbumKey>{}(keyB));
    const AlbumTile tileA(keyA, "ID", 2), tileB(keyB, "ID", 2);
    EXPECT_EQ(tileA, tileB);
    EXPECT_EQ(std::hash<AlbumTile>{}(tileA), std::hash<AlbumTile>{}(tileB));
    const PlaylistInfo listA("P", above, {above}), listB("P", below, {below});
    EXPECT_EQ(listA, listB);
    EXPECT_EQ(std::hash<PlaylistInfo>{}(listA), std::hash<PlaylistInfo>{}(listB));
}

// Each of the two bad bytes gives its own replacement character, and the text around them is kept.
TEST(Track, InvalidUtf8BecomesReplacementCharacters) {
    const Track track("ID", "bad \xff\xfe text", "", "", "", "", 0, 1, 0, true);
    EXPECT_EQ(track.title(), "bad \uFFFD\uFFFD text");
}

TEST(Track, HashedSets) {
    std::unordered_set<Track> tracks{song("a"), song("b"), song("a")};
    EXPECT_EQ(tracks.size(), 2u);
    // -0.0 and 0.0 compare equal but differ in their bits, so a hash taken from the raw bytes
    // would break the rule that equal values hash alike.
    Track negativeZero = song("z");
    negativeZero.setDuration(-0.0);
    Track positiveZero = song("z");
    positiveZero.setDuration(0.0);
    EXPECT_EQ(negativeZero, positiveZero);
    EXPECT_EQ(std::hash<Track>{}(negativeZero), std::hash<Track>{}(positiveZero));
}

TEST(AlbumKey, EqualityAndHash) {
    const AlbumKey key("Orvo", "Hits");
    EXPECT_EQ(key, AlbumKey("Orvo", "Hits"));
    EXPECT_NE(key, AlbumKey("orvo", "Hits"));
    EXPECT_NE(key, AlbumKey("Hits", "Orvo"));
    // Unequal keys may collide in general; this pair guards against a combination that ignores
    // order, such as a plain XOR, which would give swapped artist and album the same hash.
    EXPECT_NE(std::hash<AlbumKey>{}(key), std::hash<AlbumKey>{}(AlbumKey("Hits", "Orvo")));
    std::unordered_set<AlbumKey> keys{key, AlbumKey("Orvo", "Hits"), AlbumKey("Other", "Hits")};
    EXPECT_EQ(keys.size(), 2u);
}

// The last three comparisons vary one part each: the ID, the number and the album key.
TEST(AlbumTile, EqualityAndHash) {
    const AlbumTile tile(AlbumKey("Orvo", "Hits"), "00000000000000A1", 3);
    EXPECT_EQ(tile, AlbumTile(AlbumKey("Orvo", "Hits"), "00000000000000A1", 3));
    EXPECT_EQ(std::hash<AlbumTile>{}(tile),
              std::hash<AlbumTile>{}(AlbumTile(AlbumKey("Orvo", "Hits"), "00000000000000A1", 3)));
    EXPECT_NE(tile, AlbumTile(AlbumKey("Orvo", "Hits"), "00000000000000A2", 3));
    EXPECT_NE(tile, AlbumTile(AlbumKey("Orvo", "Hits"), "00000000000000A1", 4));
    EXPECT_NE(tile, AlbumTile(AlbumKey("Orvo", "Hits 2"), "00000000000000A1", 3));
}

// Order, length and repeats of the IDs all count: A, B, A differs from A, A, B although both hold
// the same elements. The list's own ID and the case of its name count too.
TEST(PlaylistInfo, EqualityIsElementByElement) {
    const PlaylistInfo list("P1", "Mix", {"A", "B", "A"});
    EXPECT_EQ(list, PlaylistInfo("P1", "Mix", {"A", "B", "A"}));
    EXPECT_NE(list, PlaylistInfo("P1", "Mix", {"A", "A", "B"}));
    EXPECT_NE(list, PlaylistInfo("P1", "Mix", {"A", "B"}));
    EXPECT_NE(list, PlaylistInfo("P2", "Mix", {"A", "B", "A"}));
    EXPECT_NE(list, PlaylistInfo("P1", "mix", {"A", "B", "A"}));
    std::unordered_set<PlaylistInfo> lists{list, PlaylistInfo("P1", "Mix", {"A", "B", "A"})};
    EXPECT_EQ(lists.size(), 1u);
}

} // namespace
} // namespace kelo
