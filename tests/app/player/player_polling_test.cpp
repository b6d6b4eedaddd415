/*
 * Exercises how the player model turns the bridge's poll answers into what it shows, including
 * errors, late or cancelled answers and a change of player. A test queues snapshots or errors in
 * the recording bridge, polls, and compares the model's properties, signals and the log of bridge
 * calls. Answers given at once are expected to show as soon as poll() returns; with `deferred`
 * set, a test releases them by hand and runs settle() first. pollWith() clears the call log, so
 * tests that check those calls poll directly.
 */
#include "player_fixture.h"

#include <QSignalSpy>

using namespace std::chrono_literals;

namespace kelo::testing {
namespace {

using PlayerPolling = PlayerFixture;

TEST_F(PlayerPolling, StartsOffWithTheInitialValues) {
    EXPECT_EQ(model.state(), PlaybackState::off);
    EXPECT_FALSE(model.track());
    EXPECT_EQ(model.volume(), 50);
    EXPECT_FALSE(model.shuffle());
    EXPECT_EQ(model.repeatMode(), RepeatMode::off);
    EXPECT_FALSE(model.lastError());
    EXPECT_EQ(model.tick(), 0);
    EXPECT_TRUE(music.calls.isEmpty());
}

TEST_F(PlayerPolling, MapsStateAndRepeatWords) {
    struct Case {
        const char* state;
        const char* repeat;
        PlaybackState expectedState;
        RepeatMode expectedRepeat;
    };
    // Words match exactly, capitals included: "Playing" ends as stopped and "All" as off, just
    // like an empty or unknown word. An unknown state becomes stopped and not off, since off
    // stands for a player that is not running.
    const Case cases[] = {
        {"playing", "all", PlaybackState::playing, RepeatMode::all},
        {"paused", "one", PlaybackState::paused, RepeatMode::one},
        {"stopped", "off", PlaybackState::stopped, RepeatMode::off},
        {"", "", PlaybackState::stopped, RepeatMode::off},
        {"fast forwarding", "All", PlaybackState::stopped, RepeatMode::off},
        {"Playing", "everything", PlaybackState::stopped, RepeatMode::off},
    };
    // Counts the answered polls and also picks the shuffle value, which so alternates from case to
    // case and exposes one left over from the last poll. It rises only in the last check, after
    // both uses.
    int tick = 0;
    for (const Case& c : cases) {
        auto s = snap(c.state);
        s.repeatMode = c.repeat;
        s.shuffle = tick % 2 == 0;
        pollWith(s);
        EXPECT_EQ(model.state(), c.expectedState) << c.state;
        EXPECT_EQ(model.repeatMode(), c.expectedRepeat) << c.repeat;
        EXPECT_EQ(model.shuffle(), tick % 2 == 0);
        EXPECT_EQ(model.tick(), ++tick);
    }
}

// Whether the player runs is asked before anything else, so one that is not running costs no
// snapshot call and is not an error.
TEST_F(PlayerPolling, PlayerNotRunningRunsNoScript) {
    music.running = false;
    model.poll();
    EXPECT_EQ(model.state(), PlaybackState::off);
    EXPECT_TRUE(music.calls.isEmpty());
    EXPECT_FALSE(model.lastError());
}

TEST_F(PlayerPolling, PlayerQuittingClearsTrackButKeepsSettings) {
    libraryArtwork["A"] = QImage(2, 2, QImage::Format_RGB32);
    auto s = snap("playing", song("A"), 70);
    s.shuffle = true;
    s.repeatMode = "all";
    pollWith(s);
    ASSERT_FALSE(model.artwork().isNull());

    // pollWith() cleared the log, so the empty log below shows that this poll ended at the running
    // check. Track and artwork go with the player; volume, shuffle and repeat keep their last
    // values.
    music.running = false;
    model.poll();
    EXPECT_EQ(model.state(), PlaybackState::off);
    EXPECT_FALSE(model.track());
    EXPECT_TRUE(model.artwork().isNull());
    EXPECT_EQ(model.volume(), 70);
    EXPECT_TRUE(model.shuffle());
    EXPECT_EQ(model.repeatMode(), RepeatMode::all);
    EXPECT_TRUE(music.calls.isEmpty());

    // The artwork is looked up afresh when the same track comes back.
    music.running = true;
    pollWith(s);
    EXPECT_EQ(artworkLookups, (QStringList{"A", "A"}));
}

TEST_F(PlayerPolling, ExtrapolatesThePositionWhilePlaying) {
    struct Case {
        const char* state;
        double duration;
        std::chrono::milliseconds later;
        double expected;
    };
    // From position 10, 2.5 s of playing gives 12.5, but a 12 s track holds it at 12 and a length
    // of 0 holds it at 0. Paused and stopped positions stay at 10 however much time passes.
    const Case cases[] = {
        {"playing", 200, 2500ms, 12.5}, {"playing", 12, 2500ms, 12}, {"paused", 200, 2500ms, 10},
        {"stopped", 200, 60000ms, 10},  {"playing", 0, 1000ms, 0},   {"playing", 200, 0ms, 10},
    };
    for (const Case& c : cases) {
        pollWith(snap(c.state, song("A", c.duration), 40, 10));
        const auto t0 = clock.now();
        EXPECT_DOUBLE_EQ(model.position(t0 + c.later), c.expected)
            << c.state << " " << c.duration << " +" << c.later.count() << "ms";
    }
    // Without a track there is no length to cap at, so 10 plus 5 s gives 15.
    pollWith(snap("playing", std::nullopt, 40, 10));
    EXPECT_DOUBLE_EQ(model.position(clock.now() + 5s), 15);
}

TEST_F(PlayerPolling, SameTrackIsAssignedAndLookedUpOnce) {
    QSignalSpy trackSpy(&model, &PlayerModel::trackChanged);
    QSignalSpy tickSpy(&model, &PlayerModel::tickChanged);
    pollWith(snap("playing", song("A")));
    pollWith(snap("playing", song("A"), 40, 3));
    EXPECT_EQ(trackSpy.count(), 1);
    EXPECT_EQ(tickSpy.count(), 2);
    EXPECT_EQ(artworkLookups, QStringList{"A"});

    // A new rating makes the track unequal and is announced, but artwork follows the id, so A is
    // not looked up a second time.
    auto renamed = song("A");
    renamed.rating = 80;
    pollWith(snap("playing", renamed));
    EXPECT_EQ(trackSpy.count(), 2);
    EXPECT_EQ(model.track()->rating, 80);
    EXPECT_EQ(artworkLookups, QStringList{"A"});

    pollWith(snap("stopped"));
    EXPECT_FALSE(model.track());
    EXPECT_EQ(trackSpy.count(), 3);
}

TEST_F(PlayerPolling, AsksThePlayerForArtworkOnlyWhenTheLibraryHasNone) {
    libraryArtwork["A"] = QImage(3, 3, QImage::Format_RGB32);
    music.artwork = QImage(5, 5, QImage::Format_RGB32);
    music.snapshots.push_back(snap("playing", song("A")));
    model.poll();
    EXPECT_EQ(music.calls, QStringList{"snapshot"});
    EXPECT_EQ(model.artwork().width(), 3);

    // The table has no entry for B and gives a null image, which sends the model on to the bridge
    // and its 5 pixel wide image.
    music.snapshots.push_back(snap("playing", song("B")));
    model.poll();
    EXPECT_EQ(music.calls, (QStringList{"snapshot", "snapshot", "artwork"}));
    EXPECT_EQ(model.artwork().width(), 5);
}

TEST_F(PlayerPolling, DropsArtworkAnswersForAnEarlierTrack) {
    music.deferred = true;
    music.artwork = QImage(5, 5, QImage::Format_RGB32);
    music.snapshots.push_back(snap("playing", song("A")));
    model.poll();
    music.resolveNext(); // the snapshot; the artwork query for A stays open
    settle();
    ASSERT_EQ(music.calls, (QStringList{"snapshot", "artwork"}));

    libraryArtwork["B"] = QImage(3, 3, QImage::Format_RGB32);
    music.snapshots.push_back(snap("playing", song("B")));
    model.poll();
    // The open calls are now A's artwork at 0 and B's snapshot at 1, so releasing 1 first lets B
    // overtake the older answer.
    music.resolveNext(1); // B's snapshot
    settle();
    ASSERT_EQ(model.artwork().width(), 3);
    music.resolveNext(); // A's artwork answer, too late
    settle();
    EXPECT_EQ(model.artwork().width(), 3);
    EXPECT_EQ(model.track()->id, "B");
}

TEST_F(PlayerPolling, FailuresSetLastErrorAndKeepTheDisplay) {
    pollWith(snap("playing", song("A"), 55));
    struct Case {
        MusicError error;
        const char* expected;
    };
    // Code -1743 is reported as the word permission in place of its message; the other two pass
    // their message on. An empty message still sets lastError, so test whether it is set, not
    // whether it has text.
    const Case cases[] = {
        {{-1743, "The session bus refused the call to the player: denied"}, "permission"},
        {{-1712, "The player did not answer in time."}, "The player did not answer in time."},
        {{-600, ""}, ""},
    };
    for (const Case& c : cases) {
        music.snapshots.push_back(c.error);
        model.poll();
        ASSERT_TRUE(model.lastError());
        EXPECT_EQ(*model.lastError(), c.expected);
        EXPECT_EQ(model.state(), PlaybackState::playing);
        EXPECT_EQ(model.track()->id, "A");
        EXPECT_EQ(model.volume(), 55);
        EXPECT_EQ(model.tick(), 1);
    }
    pollWith(snap("paused", song("A"), 55));
    EXPECT_FALSE(model.lastError());
}

// The second poll finds the first still open and asks nothing; once the answer is in, the guard
// opens again.
TEST_F(PlayerPolling, PollsNeverOverlap) {
    music.deferred = true;
    model.poll();
    model.poll();
    EXPECT_EQ(music.calls, QStringList{"snapshot"});
    music.resolveNext();
    settle();
    model.poll();
    EXPECT_EQ(music.calls, (QStringList{"snapshot", "snapshot"}));
}

// A new player is shown from its own first answer on: what the last one reported goes at once,
// an answer still on its way from it is dropped, and a started model asks the new one at once.
TEST_F(PlayerPolling, ANewPlayerIsShownFromItsOwnAnswers) {
    EXPECT_EQ(model.player(), "kelo");
    EXPECT_TRUE(model.playerIsBuiltIn());
    music.snapshots.push_back(snap("playing", song("A"), 55));
    model.start();
    settle();
    ASSERT_EQ(model.state(), PlaybackState::playing);
    // snapshot() takes its answer from the queue when it is called, so this failure stays tied to
    // the old player's poll even though it is released after the change.
    music.snapshots.push_back(MusicError{-1712, "late"});
    music.deferred = true;
    model.poll();
    ASSERT_EQ(music.pendingCount(), 1U);
    music.calls.clear();

    int changes = 0;
    QObject::connect(&model, &PlayerModel::playerChanged, [&changes] { ++changes; });
    music.snapshots.push_back(snap("paused", song("B"), 30));
    model.usePlayer("mpv");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(model.player(), "mpv");
    EXPECT_FALSE(model.playerIsBuiltIn());
    EXPECT_EQ(music.playerName, "mpv");
    EXPECT_EQ(model.state(), PlaybackState::off);
    EXPECT_FALSE(model.track());
    EXPECT_FALSE(model.lastError());
    // The new player is asked at once, beside the old answer still on its way.
    EXPECT_EQ(music.calls, (QStringList{"use mpv", "snapshot"}));
    music.resolveNext(); // the last player's late failure
    settle();
    EXPECT_FALSE(model.lastError());
    EXPECT_FALSE(model.track());
    music.resolveNext();
    settle();
    EXPECT_EQ(model.state(), PlaybackState::paused);
    EXPECT_EQ(model.track()->id, "B");

    // Choosing the player already in use changes nothing: no signal, and B stays on show.
    model.usePlayer("mpv");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(model.track()->id, "B");
}

TEST_F(PlayerPolling, ACancelledPollChangesNothingAndEndsTheGuard) {
    pollWith(snap("playing", song("A"), 55));
    music.deferred = true;
    model.poll();
    // Dropping the stored answer destroys its promise, which cancels the future. The guard against
    // overlapping polls has to open on that path too, or the poll below would ask nothing.
    music.cancelNext();
    settle();
    EXPECT_FALSE(model.lastError());
    EXPECT_EQ(model.tick(), 1);
    model.poll();
    EXPECT_EQ(music.calls, (QStringList{"snapshot", "snapshot"}));
}

TEST_F(PlayerPolling, StartPollsAtOnceThenEveryHalfSecond) {
    model.start();
    EXPECT_EQ(music.calls.size(), 1);
    clock.advance(499ms);
    EXPECT_EQ(music.calls.size(), 1);
    clock.advance(1ms);
    EXPECT_EQ(music.calls.size(), 2);
    // Starting twice must not poll at once or add a second timer: 1000 ms brings exactly two more
    // calls, from 2 to 4.
    model.start();
    clock.advance(1000ms);
    EXPECT_EQ(music.calls.size(), 4);

    // A firing while a poll is in flight is dropped.
    music.deferred = true;
    // The first 500 ms opens call 5, which stays unanswered, so the second firing adds none.
    clock.advance(500ms);
    clock.advance(500ms);
    EXPECT_EQ(music.calls.size(), 5);
}

TEST_F(PlayerPolling, DemoTrackShowsTheFixedSong) {
    model.injectDemoTrack();
    EXPECT_EQ(model.state(), PlaybackState::playing);
    const NowPlayingTrack demo{"demo", "Paper Comet", "Tessel", "Slow Lanterns", 197, 100, 2, 10};
    EXPECT_EQ(model.track(), demo);
    EXPECT_EQ(model.volume(), 60);
    EXPECT_TRUE(music.calls.isEmpty());
}

TEST(RepeatModeRawValues, RoundTripAndRejectOthers) {
    // Only the exact lower-case words are accepted. Other words give no value rather than a
    // default, so the caller has to choose the fallback.
    for (RepeatMode mode : {RepeatMode::off, RepeatMode::one, RepeatMode::all})
        EXPECT_EQ(repeatModeFromRawValue(rawValue(mode)), mode);
    EXPECT_FALSE(repeatModeFromRawValue(u"ONE"));
    EXPECT_FALSE(repeatModeFromRawValue(u""));
}

} // namespace
} // namespace kelo::testing
