// The player model against the real bridge and kelo-music on a private session bus, with a
// generated music folder of short songs.
#include "app/bridge/music_bridge.h"
#include "app/bridge/music_fixture.h"
#include "app/player/player_model.h"
#include "player_fixture.h"
#include "support/event_loop.h"

#include <csignal>
#include <gtest/gtest.h>

namespace kelo::testing {
namespace {

// Short enough for two songs in a row to end well inside the 30 seconds the playlist test waits;
// the length check accepts 2.5 to 3.5 seconds.
constexpr int songSeconds = 3;

class PlayerAgainstKeloMusic : public ::testing::Test {
protected:
    // One fixture serves the whole suite, so both tests share its songs and player; SetUp checks
    // it before each test.
    static void SetUpTestSuite() {
        application();
        fixture = new MusicFixture(5, songSeconds);
    }
    static void TearDownTestSuite() {
        // A pid of 0 must be skipped: kill would then signal the test's own process group.
        if (const uint pid = playerPid()) ::kill(pid_t(pid), SIGTERM);
        delete fixture;
        fixture = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(fixture->ok()) << fixture->error().toStdString();
        model = std::make_unique<PlayerModel>([](const QString&) { return QImage(); },
                                              MusicBridge::shared(), Clock::system());
        model->start();
    }

    QString id(int song) const { return fixture->songs().at(song).id; }

    // Waits until the polled track is `expected` (and, when asked, playing).
    bool waitForTrack(const QString& expected, bool playing = true) {
        // The id is read only after the check that a track exists, as the model has none until a
        // poll brings one. With `playing` false the right track is enough, whatever the state.
        return spinUntil(
            [&] {
                return model->track() && model->track()->id == expected &&
                       (!playing || model->state() == PlaybackState::playing);
            },
            std::chrono::seconds(15));
    }

    static MusicFixture* fixture;
    std::unique_ptr<PlayerModel> model;
};
MusicFixture* PlayerAgainstKeloMusic::fixture = nullptr;

TEST_F(PlayerAgainstKeloMusic, PlaysAQueueAndMovesThroughIt) {
    const QList<QString> queue{id(0), id(1), id(2)};
    model->play(PlayRequest::queue(queue, 0));
    ASSERT_TRUE(waitForTrack(id(0)))
        << (model->lastError() ? model->lastError()->toStdString() : "");
    EXPECT_FALSE(model->lastError());
    // The player reads the tags and the length shortly after it starts the file; a loaded
    // machine may announce the file's name as its title first, and the tags' title later.
    const QString title = fixture->songs().at(0).title;
    EXPECT_TRUE(spinUntil(
        [&] {
            const auto& track = model->track();
            return track && (track->id != id(0) || (track->duration > 0 && track->title == title));
        },
        std::chrono::seconds(15)));
    ASSERT_TRUE(model->track());
    ASSERT_EQ(model->track()->id, id(0)) << "the song ended before its tags were announced";
    EXPECT_EQ(model->track()->title, title);
    EXPECT_NEAR(model->track()->duration, songSeconds, 0.5);

    model->next();
    ASSERT_TRUE(waitForTrack(id(1), false));
    model->previous();
    ASSERT_TRUE(waitForTrack(id(0), false));
}

// The index 3 counts from one: it names entries[2], so entries[2] and entries[3] should play
// before the model gives up control and stops.
TEST_F(PlayerAgainstKeloMusic, FollowsAPlaylistStartedAtItsThirdEntryToItsEnd) {
    const QList<QString> entries = fixture->playlistTrackIDs();
    model->play(PlayRequest::playlist(fixture->playlistID(), 3, entries));
    // This has to hold right after play(), since the wait below ends as soon as managed() is
    // false.
    ASSERT_TRUE(model->managed());

    QStringList seen;
    const bool ended = spinUntil(
        [&] {
            // Many polls see the same song, so an id is added only when it differs from the last
            // one seen.
            if (model->track() && model->state() == PlaybackState::playing &&
                (seen.isEmpty() || seen.last() != model->track()->id))
                seen << model->track()->id;
            return !model->managed();
        },
        std::chrono::seconds(30));
    EXPECT_TRUE(ended);
    // What played before the request took effect does not count.
    while (!seen.isEmpty() && seen.first() != entries[2])
        seen.removeFirst();
    EXPECT_EQ(seen, (QStringList{entries[2], entries[3]}));
    EXPECT_EQ(model->state(), PlaybackState::stopped);
    EXPECT_FALSE(model->lastError());
}

} // namespace
} // namespace kelo::testing
