/*
 * Checks how buildLoadedLibrary() turns a media library into a catalog and a map of item handles.
 * The tests assemble small libraries from item() and playlist(), convert them and look results up
 * by the 16-digit hex form of the numeric id. Songs become tracks, the first music list decides
 * which of them count as in the library, and a filter decides which playlists appear. The handles
 * in the map are the very pointers passed in, so they are compared by identity.
 */
#include "app/library/library_reading.h"
#include "core/format.h"

#include <gtest/gtest.h>

namespace kelo {
namespace {

// The defaults give a song on disc 1 that lasts one second. totalTime is in milliseconds and a
// track's duration in seconds: 1000 becomes 1.0 and 250 becomes 0.25.
MediaItemPtr item(std::uint64_t id, MediaKind kind, QString title, std::int64_t disc = 1,
                  std::int64_t totalTime = 1000) {
    auto made = std::make_shared<MediaItem>();
    made->persistentID = id;
    made->mediaKind = kind;
    made->title = std::move(title);
    made->album.discNumber = disc;
    made->totalTime = totalTime;
    return made;
}

MediaPlaylist playlist(std::uint64_t id, QString name, std::vector<MediaItemPtr> items,
                       DistinguishedKind distinguished = DistinguishedKind::None) {
    MediaPlaylist made;
    made.persistentID = id;
    made.name = std::move(name);
    made.items = std::move(items);
    made.distinguishedKind = distinguished;
    return made;
}

// Reduces tracks to their titles in the order given, so comparisons cover order as well as
// content.
std::vector<std::string> titles(TrackList tracks) {
    std::vector<std::string> out;
    for (const Track& track : tracks)
        out.push_back(track.title());
    return out;
}

TEST(LibraryReading, BuildsTracksFromSongItems) {
    auto library = std::make_shared<MediaLibrary>();
    MediaItemPtr full = item(0xABC, MediaKind::Song, QStringLiteral("Full"), 2, 250);
    {
        // The fields are set on a copy, which then replaces `full`, so the identity check on the
        // handle below is against the edited item.
        auto edited = std::make_shared<MediaItem>(*full);
        edited->artistName = QStringLiteral("Orvo");
        edited->album.title = QStringLiteral("Alpha");
        edited->album.albumArtist = QStringLiteral("Various");
        edited->genre = QStringLiteral("Rock");
        edited->trackNumber = 4;
        full = edited;
    }
    // Disc numbers below 1 are raised to 1: 0 and -3 both give 1, while the 2 of the full item
    // stays. The movie and the item of unknown kind give neither track nor handle, which leaves
    // three of the five.
    library->allMediaItems = {full, item(2, MediaKind::Song, QStringLiteral("Bare"), 0),
                              item(3, MediaKind::Movie, QStringLiteral("Film")),
                              item(4, MediaKind::Unknown, QStringLiteral("Not audio")),
                              item(5, MediaKind::Song, QStringLiteral("Negative disc"), -3)};
    const LoadedLibrary loaded = buildLoadedLibrary(library);

    const Track* track = loaded.catalog->track(Format::hexID(0xABC));
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(*track, Track("0000000000000ABC", "Full", "Orvo", "Various", "Alpha", "Rock", 4, 2,
                            0.25, true));
    const Track* bare = loaded.catalog->track(Format::hexID(2));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(*bare, Track("0000000000000002", "Bare", "", "", "", "", 0, 1, 1.0, true));
    EXPECT_EQ(loaded.catalog->track(Format::hexID(5))->discNumber(), 1);
    EXPECT_EQ(loaded.catalog->track(Format::hexID(3)), nullptr);
    EXPECT_EQ(loaded.catalog->track(Format::hexID(4)), nullptr);
    EXPECT_EQ(loaded.items->size(), 3u);
    EXPECT_EQ(loaded.items->at(QStringLiteral("0000000000000ABC")), full);
    EXPECT_EQ(loaded.library, library);
}

TEST(LibraryReading, MembershipFollowsTheFirstMusicList) {
    const MediaItemPtr inside = item(1, MediaKind::Song, QStringLiteral("Inside"));
    const MediaItemPtr outside = item(2, MediaKind::Song, QStringLiteral("Outside"));
    struct Case {
        const char* name;
        std::vector<MediaPlaylist> playlists;
        std::vector<std::string> libraryTitles;
    };
    const Case cases[] = {
        {"no music list: every song is in the library", {}, {"Inside", "Outside"}},
        {"the music list decides",
         {playlist(10, QStringLiteral("Music"), {inside}, DistinguishedKind::Music)},
         {"Inside"}},
        {"only the first music list counts",
         {playlist(10, QStringLiteral("Music"), {inside}, DistinguishedKind::Music),
          playlist(11, QStringLiteral("Music 2"), {outside}, DistinguishedKind::Music)},
         {"Inside"}},
        {"an empty music list leaves the library empty",
         {playlist(10, QStringLiteral("Music"), {}, DistinguishedKind::Music)},
         {}},
    };
    for (const Case& c : cases) {
        auto library = std::make_shared<MediaLibrary>();
        library->allMediaItems = {inside, outside};
        library->allPlaylists = c.playlists;
        // Lists the songs in the opposite order to allMediaItems, so the check below shows that a
        // playlist keeps its own order. It is not a music list, so in the first case it leaves
        // membership alone.
        library->allPlaylists.push_back(playlist(20, QStringLiteral("Mix"), {outside, inside}));
        const LoadedLibrary loaded = buildLoadedLibrary(library);
        EXPECT_EQ(titles(loaded.catalog->libraryTracks()), c.libraryTitles) << c.name;
        EXPECT_EQ(titles(loaded.catalog->tracksForPlaylist(Format::hexID(20))),
                  (std::vector<std::string>{"Outside", "Inside"}))
            << c.name;
        // A song outside the library stays in the catalog and can still be reached by id or
        // through a playlist.
        EXPECT_EQ(loaded.catalog->tracksByID().size(), 2u) << c.name;
    }
}

TEST(LibraryReading, KeepsOnlyOrdinaryAndLovedPlaylists) {
    const MediaItemPtr song = item(1, MediaKind::Song, QStringLiteral("Song"));
    const MediaItemPtr film = item(2, MediaKind::Movie, QStringLiteral("Film"));
    auto library = std::make_shared<MediaLibrary>();
    library->allMediaItems = {song, film};
    MediaPlaylist master = playlist(10, QStringLiteral("Library"), {song});
    master.isMaster = true;
    MediaPlaylist hidden = playlist(11, QStringLiteral(".hidden"), {song});
    hidden.isVisible = false;
    MediaPlaylist folder = playlist(12, QStringLiteral("Folder"), {song});
    folder.kind = PlaylistKind::Folder;
    // The first six are left out: the master list, an invisible one, a folder, an empty one, the
    // music list itself and one of the special kind 19. Five of them hold a song, so being empty
    // is not what removes those.
    library->allPlaylists = {
        master,
        hidden,
        folder,
        playlist(13, QStringLiteral("Empty"), {}),
        playlist(14, QStringLiteral("Music"), {song}, DistinguishedKind::Music),
        playlist(15, QStringLiteral("Purchased"), {song}, DistinguishedKind(19)),
        playlist(16, QStringLiteral("Loved"), {song}, DistinguishedKind::LovedSongs),
        playlist(17, QStringLiteral("Mixed"), {film, song, film}),
    };
    const LoadedLibrary loaded = buildLoadedLibrary(library);
    ASSERT_EQ(loaded.catalog->playlists().size(), 2u);
    EXPECT_EQ(loaded.catalog->playlists()[0],
              PlaylistInfo(Format::hexID(16), "Loved", {Format::hexID(1)}));
    // Entries are kept as ids, in order and with repeats, so the film stays in the list although
    // no track is built for it.
    EXPECT_EQ(loaded.catalog->playlists()[1],
              PlaylistInfo(Format::hexID(17), "Mixed",
                           {Format::hexID(2), Format::hexID(1), Format::hexID(2)}));
}

TEST(LibraryReading, LaterItemWithTheSameIdReplacesTheEarlierHandle) {
    auto library = std::make_shared<MediaLibrary>();
    const MediaItemPtr first = item(7, MediaKind::Song, QStringLiteral("First"));
    const MediaItemPtr second = item(7, MediaKind::Song, QStringLiteral("Second"));
    library->allMediaItems = {first, second};
    const LoadedLibrary loaded = buildLoadedLibrary(library);
    EXPECT_EQ(loaded.items->at(QString::fromStdString(Format::hexID(7))), second);
    EXPECT_EQ(loaded.catalog->track(Format::hexID(7))->title(), "Second");
    // Lookup by id holds one entry per id and the later item wins, but the library list is not
    // thinned out: two songs with id 7 leave two entries.
    EXPECT_EQ(loaded.catalog->libraryTracks().size(), 2u);
}

} // namespace
} // namespace kelo
