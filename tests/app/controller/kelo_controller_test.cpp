/*
 * Drives the controller through its public calls and checks the screen stack, the music tab, the
 * click and tick counts and the requests that reach the player double. Some of the controller's
 * work is put off to a later turn of the event loop, so several tests look at the state both
 * before and after settle(). The last test builds its own set of objects, because it needs a
 * library with songs in it and not the fixture's empty folder.
 */
#include "app/bridge/music_fixture.h"
#include "controller_fixture.h"

namespace kelo::testing {
namespace {

using Controller = ControllerFixture;

const AlbumKey someAlbum("Artist", "Album");

TEST_F(Controller, StartsLockedAtHomeOnAlbums) {
    EXPECT_EQ(controller.stack(), QList<Screen>{Screen::home()});
    EXPECT_TRUE(controller.locked());
    EXPECT_EQ(controller.musicTab(), MusicTab::albums);
    EXPECT_TRUE(controller.albums().empty());
    // Compared by address: the controller must hand out the caller's object, not a copy with equal
    // values.
    EXPECT_EQ(&controller.settings(), &settings);
    EXPECT_EQ(feedback.clicks + feedback.ticks, 0);
}

TEST_F(Controller, NavigatesWithClicksOnlyWhenTheStackChanges) {
    struct Case {
        const char* name;
        std::function<void(KeloController&)> steps;
        QList<Screen> expected;
        int clicks;
    };
    const Screen home = Screen::home(), music = Screen::music(), album = Screen::album(someAlbum);
    // A push or back that changes the stack clicks once, while home is silent: two pushes and a
    // back count 3, two pushes and a home count 2. A push is dropped only if it equals the top
    // screen, so music may appear twice with an album between. In the last case five pushes give
    // four clicks, because the second artist "A" repeats the top, while genre "A" is a different
    // screen.
    const Case cases[] = {
        {"back at the root", [](KeloController& c) { c.back(); }, {home}, 0},
        {"home at the root", [](KeloController& c) { c.home(); }, {home}, 0},
        {"push", [](KeloController& c) { c.push(Screen::music()); }, {home, music}, 1},
        {"push the top again",
         [](KeloController& c) {
             c.push(Screen::music());
             c.push(Screen::music());
         },
         {home, music},
         1},
        {"push a deeper screen again",
         [&](KeloController& c) {
             c.push(Screen::music());
             c.push(album);
             c.push(Screen::music());
         },
         {home, music, album, music},
         3},
        {"back",
         [&](KeloController& c) {
             c.push(Screen::music());
             c.push(album);
             c.back();
         },
         {home, music},
         3},
        {"home from deep",
         [&](KeloController& c) {
             c.push(Screen::music());
             c.push(album);
             c.home();
         },
         {home},
         2},
        {"equal payloads are the same screen",
         [](KeloController& c) {
             c.push(Screen::artist("A"));
             c.push(Screen::artist("A"));
             c.push(Screen::genre("A"));
             c.push(Screen::empty("radio"));
             c.push(Screen::empty("videos"));
         },
         {home, Screen::artist("A"), Screen::genre("A"), Screen::empty("radio"),
          Screen::empty("videos")},
         4},
    };
    for (const Case& c : cases) {
        // The cases share one controller, so home() first brings the stack back to its root, and
        // the clicks are cleared after that. Ticks are not cleared, so they must stay at 0 through
        // the whole table.
        controller.home();
        feedback.clicks = 0;
        c.steps(controller);
        EXPECT_EQ(controller.stack(), c.expected) << c.name;
        EXPECT_EQ(controller.top(), c.expected.last()) << c.name;
        EXPECT_EQ(feedback.clicks, c.clicks) << c.name;
        EXPECT_EQ(feedback.ticks, 0) << c.name;
    }
}

TEST_F(Controller, MovesThePivotWithoutWrapping) {
    struct Case {
        MusicTab from;
        int delta;
        MusicTab expected;
        int ticks;
    };
    // Moves stop at the first and last tab: artists plus 10 ends on genres, and songs minus 10 on
    // albums. A move gives one tick however many tabs it passes, and none if it ends where it
    // began.
    const Case cases[] = {
        {MusicTab::albums, -1, MusicTab::albums, 0},
        {MusicTab::genres, 1, MusicTab::genres, 0},
        {MusicTab::artists, 10, MusicTab::genres, 1},
        {MusicTab::songs, -10, MusicTab::albums, 1},
        {MusicTab::albums, 1, MusicTab::artists, 1},
        {MusicTab::playlists, -1, MusicTab::artists, 1},
        {MusicTab::playlists, 0, MusicTab::playlists, 0},
    };
    for (const Case& c : cases) {
        controller.setMusicTab(c.from);
        // Cleared after setMusicTab, so that only ticks from movePivot are counted.
        feedback.ticks = 0;
        controller.movePivot(c.delta);
        EXPECT_EQ(controller.musicTab(), c.expected) << rawValue(c.from).toStdString() << c.delta;
        EXPECT_EQ(feedback.ticks, c.ticks) << rawValue(c.from).toStdString() << c.delta;
        EXPECT_EQ(feedback.clicks, 0);
    }
}

TEST_F(Controller, PlayShowsNowPlayingAtOnceAndAsksThePlayerLater) {
    controller.play(PlayRequest::libraryTrack("A"));
    EXPECT_EQ(controller.top(), Screen::nowPlaying());
    // No event has been processed yet, so this shows that the screen changes without waiting for
    // the player.
    EXPECT_TRUE(music.calls.isEmpty());
    settle();
    // value(0) gives an empty string if nothing was recorded, so a missing call shows up as a
    // mismatch and not as an access out of range.
    EXPECT_EQ(music.calls.value(0), "play track A");

    // Now playing is already on top, so this request must add neither a screen nor a click: the
    // stack stays at two and the click count at 1.
    controller.playQueue({Track("B", "b", "", "", "", "", 0, 0, 1, true),
                          Track("C", "c", "", "", "", "", 0, 0, 1, true)},
                         1);
    EXPECT_EQ(controller.stack(), (QList<Screen>{Screen::home(), Screen::nowPlaying()}));
    EXPECT_EQ(feedback.clicks, 1);
    settle();
    EXPECT_TRUE(music.calls.contains("play queue B,C from 1"));
}

TEST_F(Controller, TitlesComeFromThePayload) {
    // This library knows no such playlist, so the title falls back to a fixed word. The last test
    // gets the real name, "Mix", from a loaded one.
    EXPECT_EQ(controller.title(Screen::playlist("0123456789ABCDEF")), "playlist");
    EXPECT_EQ(controller.title(Screen::artist("Tessel")), "Tessel");
    EXPECT_EQ(controller.title(Screen::genre("Ambient")), "Ambient");
    EXPECT_EQ(controller.title(Screen::album(someAlbum)), "Album");
    for (const Screen& s : {Screen::home(), Screen::music(), Screen::nowPlaying(),
                            Screen::empty("radio"), Screen::settings()})
        EXPECT_EQ(controller.title(s), "");
}

TEST_F(Controller, ScreensHashByCaseAndPayload) {
    // The second key is built separately, since equal screens must have equal hashes to be found
    // in a hash container. Different screens are compared by value below, because their hashes may
    // collide.
    EXPECT_EQ(qHash(Screen::album(someAlbum)), qHash(Screen::album(AlbumKey("Artist", "Album"))));
    EXPECT_NE(Screen::album(someAlbum), Screen::album(AlbumKey("Other", "Album")));
    EXPECT_NE(Screen::artist("x"), Screen::genre("x"));
    EXPECT_EQ(std::hash<Screen>{}(Screen::more()), std::hash<Screen>{}(Screen::more()));
}

TEST_F(Controller, LibraryStatusChangesAreAnnouncedAtOnce) {
    QSignalSpy changed(&controller, &KeloController::changed);
    QSignalSpy albums(&controller, &KeloController::albumsChanged);
    // Emitted by hand, with no reading behind it. The count is checked without running the event
    // loop, so the controller must pass the signal on directly, and a change of status alone must
    // not announce new albums.
    emit library.statusChanged();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(albums.count(), 0);
}

TEST_F(Controller, SettingsChangesAreAnnouncedOnALaterTurn) {
    QSignalSpy changed(&controller, &KeloController::changed);
    // Flipping the current value makes this a real change whatever the default is.
    settings.setClickSound(!settings.clickSound());
    EXPECT_EQ(changed.count(), 0);
    settle();
    EXPECT_EQ(changed.count(), 1);
}

TEST(MusicTabRawValues, RoundTripInPivotOrder) {
    QStringList names;
    for (MusicTab tab : allMusicTabs()) {
        names << rawValue(tab);
        EXPECT_EQ(musicTabFromRawValue(rawValue(tab)), tab);
    }
    // The order is part of the check: it is the one the pivot test steps through, where artists
    // plus one is playlists.
    EXPECT_EQ(names, (QStringList{"albums", "artists", "playlists", "songs", "genres"}));
    // Names must match exactly, so a capital letter or an empty text gives no tab.
    EXPECT_FALSE(musicTabFromRawValue(u"Albums"));
    EXPECT_FALSE(musicTabFromRawValue(u""));
}

// With a generated library of four songs on two albums and one playlist.
class ControllerOnALibrary : public ::testing::Test {
protected:
    MusicFixture songs{4, 1};
};

TEST_F(ControllerOnALibrary, MirrorsTheCatalogAndTheStatus) {
    ASSERT_TRUE(songs.ok()) << songs.error().toStdString();
    ensureApplication();
    ManualClock clock;
    QTemporaryDir dir;
    DefaultsStore store(QDir(dir.path()).filePath("defaults.json"));
    AppSettings settings(store);
    RecordingMusic music;
    RecordingFeedback feedback;
    LibraryStore library;
    PlayerModel player([](const QString&) { return QImage(); }, music, clock);
    // Declared after the objects it is given, so it is destroyed before them.
    KeloController controller(library, player, settings, feedback);
    QSignalSpy changed(&controller, &KeloController::changed);
    QSignalSpy albums(&controller, &KeloController::albumsChanged);

    // Made before load(), so that an early status change isn't missed.
    QSignalSpy status(&library, &LibraryStore::statusChanged);
    library.load(true);
    // wait() returns true on a status change and false after 15 seconds without one. The loop
    // therefore follows any number of changes, yet ends if the reading hangs, and the check below
    // then fails.
    while (library.status().isLoading() && status.wait(15000)) {
    }
    ASSERT_TRUE(library.status().isReady());
    // Only a lower bound, since the number of announcements during a reading isn't fixed.
    EXPECT_GE(changed.count(), 1);
    EXPECT_GE(albums.count(), 1);
    // Stops the test on a wrong count, because front() on an empty list would be undefined.
    ASSERT_EQ(controller.albums().size(), 2U);
    EXPECT_EQ(controller.albums().front().key().title(), "Album 1");
    EXPECT_EQ(controller.title(Screen::playlist(songs.playlistID())), "Mix");

    // A controller made after the reading starts with the current tiles.
    KeloController later(library, player, settings, feedback);
    EXPECT_EQ(later.albums(), controller.albums());
}

} // namespace
} // namespace kelo::testing
