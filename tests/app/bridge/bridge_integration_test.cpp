// The bridge against the real kelo-music on a private session bus, through the script layer and
// the Music application facade, with a generated music folder.
#include "app/bridge/music_bridge.h"
#include "music_fixture.h"
#include "platform/library/persistent_id.h"
#include "qt_print.h"
#include "support/event_loop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QUrl>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/types.h>

namespace kelo {
namespace {

using testing::await;
using testing::mprisProperty;
using testing::MusicFixture;

// The tests use indexes 0 to 5, so a smaller number would break them.
constexpr int songCount = 6;

// The player, the music folder and the bridge are shared by the whole suite, so playback state
// carries over from one test to the next. Each test therefore starts what it needs, and those that
// change shuffle or repeat leave them off.
class BridgeIntegration : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing::application();
        // The second argument has to agree with the length of about 30 seconds that the library
        // track test expects.
        fixture = new MusicFixture(songCount, 30);
    }
    static void TearDownTestSuite() {
        // The check for zero matters: kill() with pid 0 would signal the test's own process group.
        if (const uint pid = testing::playerPid()) ::kill(pid_t(pid), SIGTERM);
        delete fixture;
        fixture = nullptr;
    }
    void SetUp() override {
        // A fatal failure here keeps the test body from running without a usable folder.
        ASSERT_TRUE(fixture->ok()) << fixture->error().toStdString();
        bridge = &MusicBridge::shared();
    }

    const MusicFixture::Song& song(int index) const { return fixture->songs().at(index); }

    PlaybackSnapshot snapshot() {
        const auto result = await(bridge->snapshot());
        // The message is evaluated only when the expectation fails, so error() is not read on a
        // good result. After a failure the caller gets an empty snapshot and the test goes on.
        EXPECT_TRUE(result.ok()) << result.error().message.toStdString();
        return result.ok() ? result.value() : PlaybackSnapshot{};
    }

    // Polls until `done` holds (or 10 s pass) and returns the last snapshot.
    PlaybackSnapshot waitFor(const std::function<bool(const PlaybackSnapshot&)>& done) {
        QElapsedTimer timer;
        timer.start();
        PlaybackSnapshot last;
        // Running out of time is not reported here; the caller has to check the snapshot it gets
        // back. The limit is tested between polls, so a slow answer can stretch it.
        while (timer.elapsed() < 10000) {
            const auto result = await(bridge->snapshot());
            // A failed poll is skipped and the last good snapshot kept, so a passing error doesn't
            // end the wait.
            if (result.ok()) {
                last = result.value();
                if (done(last)) return last;
            }
            // The condition never holds, so this is a pause of 100 ms during which events are
            // still handled.
            testing::spinUntil([] { return false; }, std::chrono::milliseconds(100));
        }
        return last;
    }

    // Waits until the song plays and the player has read its tags and length.
    PlaybackSnapshot waitForTrack(const QString& id) {
        QString title;
        for (const auto& each : fixture->songs())
            if (each.id == id) title = each.title;
        return waitFor([&](const PlaybackSnapshot& s) {
            return s.state == "playing" && s.track && s.track->id == id && s.track->duration > 0 &&
                   s.track->title == title;
        });
    }

    // Waits for the command to finish before returning, so commands sent through this helper run
    // strictly one after another.
    void expectOk(QFuture<MusicStatus> future) {
        const MusicStatus status = await(std::move(future));
        EXPECT_TRUE(status.ok()) << status.error().code << " "
                                 << status.error().message.toStdString();
    }

    static QString currentPath() {
        return QUrl(testing::mprisMetadata().value("xesam:url").toString()).toLocalFile();
    }
    static QString pathOf(const MusicFixture::Song& s) { return s.path; }

    // The snapshot says what kelo-music itself reports over MPRIS2.
    static void expectMatchesPlayer(const PlaybackSnapshot& s) {
        // The bridge uses lower-case words where MPRIS2 has `Playing`, `Paused` and `Stopped`.
        EXPECT_EQ(s.state, mprisProperty("Player", "PlaybackStatus").toString().toLower());
        // MPRIS2 gives volume as a fraction: 0.55 is 55 here.
        EXPECT_EQ(s.volume, qRound(mprisProperty("Player", "Volume").toDouble() * 100));
        EXPECT_EQ(s.shuffle, mprisProperty("Player", "Shuffle").toBool());
        const QString loop = mprisProperty("Player", "LoopStatus").toString();
        EXPECT_EQ(s.repeatMode, loop == "Track" ? "one" : loop == "Playlist" ? "all" : "off");
        // MPRIS2 counts in microseconds. The snapshot was taken earlier while the song kept
        // playing, hence the half second of tolerance.
        EXPECT_NEAR(s.position, mprisProperty("Player", "Position").toLongLong() / 1e6, 0.5);
        const QVariantMap metadata = testing::mprisMetadata();
        // In a helper this ends only the helper, not the calling test. It guards the reads of
        // s.track below.
        ASSERT_TRUE(s.track);
        const QString path = QUrl(metadata.value("xesam:url").toString()).toLocalFile();
        // The id isn't read from the player; it is worked out again from the path of the playing
        // file.
        EXPECT_EQ(s.track->id, QString::fromStdString(PersistentID::ofPath(path)));
        EXPECT_EQ(s.track->title, metadata.value("xesam:title").toString());
        // xesam:artist is a list, which the bridge joins into one text.
        EXPECT_EQ(s.track->artist, metadata.value("xesam:artist").toStringList().join(", "));
        EXPECT_EQ(s.track->album, metadata.value("xesam:album").toString());
        EXPECT_NEAR(s.track->duration, metadata.value("mpris:length").toLongLong() / 1e6, 0.011);
    }

    static MusicFixture* fixture;
    MusicBridge* bridge = nullptr;
};

MusicFixture* BridgeIntegration::fixture = nullptr;

// Has to run first: later tests leave the shared player with a track, and then neither the state
// nor the missing artwork would hold.
TEST_F(BridgeIntegration, StoppedWithoutATrackAfterLaunch) {
    expectOk(bridge->ensureRunning());
    EXPECT_TRUE(await(bridge->isRunning()));
    const PlaybackSnapshot s = snapshot();
    EXPECT_EQ(s.state, "stopped");
    EXPECT_EQ(s.track, std::nullopt);
    EXPECT_EQ(s.position, 0);
    EXPECT_EQ(s.repeatMode, "off");
    // The starting volume isn't known in advance, so it is compared with what the player reports.
    EXPECT_EQ(s.volume, qRound(mprisProperty("Player", "Volume").toDouble() * 100));
    EXPECT_EQ(await(bridge->currentArtwork()), std::nullopt);
}

TEST_F(BridgeIntegration, PlaysALibraryTrackAndReportsIt) {
    expectOk(bridge->play(PlayRequest::libraryTrack(song(2).id)));
    // play() may complete before the tags are read, so the details are checked only on a snapshot
    // that has them.
    const PlaybackSnapshot s = waitForTrack(song(2).id);
    ASSERT_TRUE(s.track);
    EXPECT_EQ(s.track->title, song(2).title);
    EXPECT_EQ(s.track->artist, song(2).artist);
    EXPECT_EQ(s.track->album, song(2).album);
    expectMatchesPlayer(s);
    EXPECT_NEAR(s.track->duration, 30, 0.5);
    EXPECT_EQ(currentPath(), pathOf(song(2)));
    EXPECT_EQ(mprisProperty("Player", "PlaybackStatus").toString(), "Playing");

    const std::optional<QImage> artwork = await(bridge->currentArtwork());
    ASSERT_TRUE(artwork);
    // The generated songs carry a small cover, recognised by its size and its red corner.
    EXPECT_EQ(artwork->size(), QSize(8, 8));
    EXPECT_EQ(artwork->pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(BridgeIntegration, PlaysAPlaylistFromItsStart) {
    // Playlist positions count from 1. Starting at 1 queues the whole playlist, in the playlist's
    // order of songs 0, 2, 3, 1 and not the library's.
    expectOk(
        bridge->play(PlayRequest::playlist(fixture->playlistID(), 1, fixture->playlistTrackIDs())));
    const PlaybackSnapshot s = waitForTrack(song(0).id);
    ASSERT_TRUE(s.track);
    EXPECT_EQ(currentPath(), pathOf(song(0)));
    EXPECT_EQ(testing::mprisTrackPaths(),
              QStringList({pathOf(song(0)), pathOf(song(2)), pathOf(song(3)), pathOf(song(1))}));
    EXPECT_EQ(s.track->index, 1);
    EXPECT_EQ(s.track->count, 4);
}

TEST_F(BridgeIntegration, PlaysOnlyTheChosenTrackOfAPlaylist) {
    // Position 3 in the order 0, 2, 3, 1 is song 3. Unlike a start at position 1, this leaves that
    // one track alone in the player's list.
    expectOk(
        bridge->play(PlayRequest::playlist(fixture->playlistID(), 3, fixture->playlistTrackIDs())));
    const PlaybackSnapshot s = waitForTrack(song(3).id);
    ASSERT_TRUE(s.track);
    EXPECT_EQ(currentPath(), pathOf(song(3)));
    EXPECT_EQ(testing::mprisTrackPaths(), QStringList({pathOf(song(3))}));
}

TEST_F(BridgeIntegration, PlaysAQueueFromItsSecondSong) {
    const QList<QString> ids = {song(4).id, song(1).id, song(5).id, song(0).id, song(3).id};
    // A queue's start counts from 0, unlike a playlist position, so 1 means the second id.
    expectOk(bridge->play(PlayRequest::queue(ids, 1)));
    const PlaybackSnapshot s = waitForTrack(song(1).id);
    ASSERT_TRUE(s.track);
    // The queue is rotated to begin at the chosen song: 4, 1, 5, 0, 3 started at 1 becomes 1, 5,
    // 0, 3, 4. The songs before the start go to the end, and the playing track has index 1 of 5.
    const QStringList expectedUrls = {pathOf(song(1)), pathOf(song(5)), pathOf(song(0)),
                                      pathOf(song(3)), pathOf(song(4))};
    EXPECT_EQ(testing::mprisTrackPaths(), expectedUrls);
    EXPECT_FALSE(s.shuffle);
    EXPECT_EQ(s.track->index, 1);
    EXPECT_EQ(s.track->count, 5);

    // The queue is also written to the playlist folder, in the same rotated order. The pattern
    // leaves the extension open, and exactly one such file may exist.
    const QStringList files =
        QDir(fixture->playlistFolder()).entryList({"Kelo Queue.*"}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(",").toStdString();
    QFile queue(QDir(fixture->playlistFolder()).filePath(files.first()));
    ASSERT_TRUE(queue.open(QIODevice::ReadOnly));
    QStringList entries;
    // Blank lines and lines starting with # are not entries. An entry may be a file URL or a path,
    // so only file names are compared.
    for (const QString& line : QString::fromUtf8(queue.readAll()).split('\n')) {
        const QString entry = line.trimmed();
        if (entry.isEmpty() || entry.startsWith('#')) continue;
        entries
            << QFileInfo(entry.startsWith("file:") ? QUrl(entry).toLocalFile() : entry).fileName();
    }
    QStringList expectedNames;
    for (int index : {1, 5, 0, 3, 4})
        expectedNames << QFileInfo(song(index).path).fileName();
    EXPECT_EQ(entries, expectedNames);

    // A second queue replaces the first.
    expectOk(bridge->play(PlayRequest::queue({song(2).id, song(0).id}, 0)));
    waitForTrack(song(2).id);
    EXPECT_EQ(testing::mprisTrackPaths(), QStringList({pathOf(song(2)), pathOf(song(0))}));
}

TEST_F(BridgeIntegration, ShufflesTheWholeLibrary) {
    // Turned off first, so that finding it on afterwards shows that shuffleAll() did it.
    expectOk(bridge->setShuffle(false));
    expectOk(bridge->play(PlayRequest::shuffleAll()));
    // Any song may come first, so the wait can't name one as waitForTrack() does.
    const PlaybackSnapshot s =
        waitFor([](const PlaybackSnapshot& p) { return p.state == "playing" && p.track; });
    EXPECT_TRUE(s.shuffle);
    EXPECT_EQ(mprisProperty("Player", "Shuffle").toBool(), true);
    ASSERT_TRUE(s.track);
    QStringList ids;
    for (const auto& each : fixture->songs())
        ids << each.id;
    EXPECT_TRUE(ids.contains(s.track->id));
    EXPECT_EQ(testing::mprisTrackPaths().size(), songCount);
}

TEST_F(BridgeIntegration, SettingsRoundTrip) {
    // Seeking and pausing below need a track that is playing.
    expectOk(bridge->play(PlayRequest::libraryTrack(song(0).id)));
    waitForTrack(song(0).id);

    // Covers both ends of the range. The tolerance of 0.006 is just over half a percent, the most
    // that rounding to whole percents can lose.
    for (qint64 level : {30, 0, 100, 55}) {
        expectOk(bridge->setVolume(level));
        EXPECT_EQ(snapshot().volume, level);
        EXPECT_NEAR(mprisProperty("Player", "Volume").toDouble(), level / 100.0, 0.006);
    }
    for (bool on : {true, false}) {
        expectOk(bridge->setShuffle(on));
        EXPECT_EQ(snapshot().shuffle, on);
        EXPECT_EQ(mprisProperty("Player", "Shuffle").toBool(), on);
    }
    // Pairs the script's word with the MPRIS2 name. `off` comes last, so repeat is off for the
    // tests that follow.
    const std::vector<std::pair<QString, QString>> repeats = {
        {"one", "Track"}, {"all", "Playlist"}, {"off", "None"}};
    for (const auto& [word, loop] : repeats) {
        expectOk(bridge->tell("set song repeat to " + word));
        EXPECT_EQ(snapshot().repeatMode, word);
        EXPECT_EQ(mprisProperty("Player", "LoopStatus").toString(), loop);
    }
    // Seeks forward and then back.
    for (double seconds : {12.5, 3.0}) {
        expectOk(bridge->setPosition(seconds));
        // The player may answer before its seek has settled.
        const PlaybackSnapshot s = waitFor([&](const PlaybackSnapshot& p) {
            // The song plays on while this polls, so the window is wider above: for 12.5 it takes
            // 12.45 up to, but not including, 13.5.
            return p.position >= seconds - 0.05 && p.position < seconds + 1.0;
        });
        EXPECT_GE(s.position, seconds - 0.05);
        EXPECT_LT(s.position, seconds + 1.0);
        EXPECT_NEAR(mprisProperty("Player", "Position").toLongLong() / 1e6, s.position, 0.5);
    }
    // The command toggles, so each new state is awaited before it is sent again; two quick ones
    // could cancel out unseen.
    expectOk(bridge->tell("playpause"));
    EXPECT_EQ(waitFor([](const PlaybackSnapshot& s) { return s.state == "paused"; }).state,
              "paused");
    expectOk(bridge->tell("playpause"));
    EXPECT_EQ(waitFor([](const PlaybackSnapshot& s) { return s.state == "playing"; }).state,
              "playing");
}

TEST_F(BridgeIntegration, CommandsForMissingThingsFail) {
    expectOk(bridge->ensureRunning());
    const MusicStatus missing = await(bridge->play(PlayRequest::libraryTrack("0000000000000000")));
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().code, 0);
    // The open parenthesis is never closed, so this fails as a script and not as a request to the
    // player.
    const auto notScript =
        await(bridge->run("tell application \"Music\"\n set x to (\nend tell", false));
    ASSERT_FALSE(notScript.ok());
    // The queue survives ids the library does not know.
    expectOk(bridge->play(PlayRequest::queue({"0000000000000000", song(5).id}, 0)));
    waitForTrack(song(5).id);
    EXPECT_EQ(testing::mprisTrackPaths(), QStringList({pathOf(song(5))}));
}

TEST_F(BridgeIntegration, AQueueWithNothingToPlayStopsAndKeepsShuffleOn) {
    // No ids at all, and only ids the library lacks: both leave nothing to play.
    const QList<QList<QString>> queues = {{}, {"0000000000000000", "00000000000000FF"}};
    for (const QList<QString>& ids : queues) {
        SCOPED_TRACE(ids.join(',').toStdString());
        // A song plays with shuffle on beforehand, so the stop is a real change and shuffle has
        // something to lose.
        expectOk(bridge->play(PlayRequest::libraryTrack(song(0).id)));
        waitForTrack(song(0).id);
        expectOk(bridge->setShuffle(true));
        expectOk(bridge->play(PlayRequest::queue(ids, 0)));
        EXPECT_EQ(mprisProperty("Player", "Shuffle").toBool(), true);
        // Read once without polling, so the player must have stopped by the time play() completes.
        const PlaybackSnapshot s = snapshot();
        EXPECT_EQ(s.state, "stopped");
        EXPECT_TRUE(s.shuffle);
    }
    expectOk(bridge->setShuffle(false));
}

TEST_F(BridgeIntegration, AFrozenPlayerTimesOutAndTheQueueMovesOn) {
    expectOk(bridge->ensureRunning());
    const uint pid = testing::playerPid();
    ASSERT_NE(pid, 0u);
    ::kill(pid_t(pid), SIGSTOP);
    QElapsedTimer timer;
    timer.start();
    // Both are sent while the process is stopped: it still exists but can't answer. The second one
    // has to wait until the first gives up.
    auto first = bridge->snapshot();
    auto second = bridge->tell("playpause");
    const auto frozen = await(first, std::chrono::seconds(15));
    ::kill(pid_t(pid), SIGCONT);
    // Asserted only after SIGCONT, as leaving the test earlier would keep the player frozen for
    // the tests that follow.
    ASSERT_FALSE(frozen.ok());
    EXPECT_EQ(frozen.error().code, -1712);
    // Only has to finish; whether the command succeeds is left open. Both requests together must
    // stay under 8 seconds.
    await(second, std::chrono::seconds(15));
    EXPECT_LT(timer.elapsed(), 8000);
    EXPECT_TRUE(await(bridge->snapshot()).ok());
}

TEST_F(BridgeIntegration, AKilledPlayerGivesErrorsAndIsRelaunchedByPlay) {
    expectOk(bridge->play(PlayRequest::libraryTrack(song(1).id)));
    waitForTrack(song(1).id);
    const uint pid = testing::playerPid();
    ASSERT_NE(pid, 0u);

    // Many requests are pending when the process dies. Some may have been answered already, so
    // their results aren't checked, only that every future finishes.
    std::vector<QFuture<MusicResult<PlaybackSnapshot>>> inFlight;
    for (int i = 0; i < 20; ++i)
        inFlight.push_back(bridge->snapshot());
    ::kill(pid_t(pid), SIGKILL);
    QElapsedTimer timer;
    timer.start();
    for (auto& future : inFlight)
        await(future, std::chrono::seconds(15));
    // Waits until the player has no process id any more, so the next request meets an absent
    // player and not a dying one.
    testing::spinUntil([] { return testing::playerPid() == 0; }, std::chrono::seconds(5));
    const auto after = await(bridge->snapshot());
    ASSERT_FALSE(after.ok());
    // A snapshot reports that the player isn't running and does not start it; play() below does.
    EXPECT_EQ(after.error().code, -600);
    EXPECT_LT(timer.elapsed(), 8000);
    EXPECT_FALSE(await(bridge->isRunning()));

    expectOk(bridge->play(PlayRequest::libraryTrack(song(4).id)));
    EXPECT_TRUE(await(bridge->isRunning()));
    // A different process id shows that a new player was started.
    EXPECT_NE(testing::playerPid(), pid);
    EXPECT_TRUE(waitForTrack(song(4).id).track);
}

} // namespace
} // namespace kelo
