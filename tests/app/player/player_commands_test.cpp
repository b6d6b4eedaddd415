/*
 * Sends user commands to the player model and checks both what it shows at once and which calls
 * reach the fake music player. A test usually polls a known snapshot in, issues commands, and
 * moves a hand-driven clock to pass the model's delays. With music.deferred set, calls stay
 * unanswered until resolveNext(), which lets a test see the model's own guess before any reply or
 * poll replaces it. Volume and position changes are gathered for 90 ms before they are sent, and
 * hold polled values back for 1.2 s.
 */
#include "player_fixture.h"

#include <limits>

using namespace std::chrono_literals;

namespace kelo::testing {
namespace {

using PlayerCommands = PlayerFixture;

TEST_F(PlayerCommands, EachCommandChangesAtOnceAndSendsItsScriptThenPolls) {
    struct Case {
        const char* name;
        const char* polledState;
        std::function<void(PlayerModel&)> command;
        const char* expectedCall;
        PlaybackState expectedState;
    };
    // Stopped stays stopped because the model waits for a poll to learn that playback began. The
    // polled position of 1 s keeps previous from restarting the track, and "repeat one" is sent
    // although the snapshot already says one.
    const Case cases[] = {
        {"pause", "playing", [](PlayerModel& m) { m.playPause(); }, "tell playpause",
         PlaybackState::paused},
        {"resume", "paused", [](PlayerModel& m) { m.playPause(); }, "tell playpause",
         PlaybackState::playing},
        {"play while stopped", "stopped", [](PlayerModel& m) { m.playPause(); }, "play shuffle all",
         PlaybackState::stopped},
        {"next", "playing", [](PlayerModel& m) { m.next(); }, "tell next track",
         PlaybackState::playing},
        {"previous", "playing", [](PlayerModel& m) { m.previous(); }, "tell previous track",
         PlaybackState::playing},
        {"shuffle", "playing", [](PlayerModel& m) { m.setShuffle(true); }, "shuffle true",
         PlaybackState::playing},
        {"repeat all", "playing", [](PlayerModel& m) { m.setRepeat(RepeatMode::all); },
         "tell set song repeat to all", PlaybackState::playing},
        {"repeat one", "playing", [](PlayerModel& m) { m.setRepeat(RepeatMode::one); },
         "tell set song repeat to one", PlaybackState::playing},
        {"repeat off", "playing", [](PlayerModel& m) { m.setRepeat(RepeatMode::off); },
         "tell set song repeat to off", PlaybackState::playing},
    };
    for (const Case& c : cases) {
        auto s = snap(c.polledState, song("A"), 40, 1);
        s.repeatMode = "one";
        pollWith(s);
        // Set after the poll, so that the snapshot is answered at once but the command is not. The
        // state checked below is then the model's own change and not a polled one.
        music.deferred = true;
        c.command(model);
        EXPECT_EQ(model.state(), c.expectedState) << c.name;
        EXPECT_EQ(music.calls, QStringList{c.expectedCall}) << c.name;
        music.resolveNext();
        settle();
        EXPECT_EQ(music.calls, (QStringList{c.expectedCall, "snapshot"})) << c.name;
        // Answers the poll that followed the command, so nothing is left pending for the next
        // case.
        music.resolveNext();
        settle();
        music.deferred = false;
        music.calls.clear();
    }
}

TEST_F(PlayerCommands, ShuffleAndRepeatShowAtOnce) {
    music.deferred = true;
    model.setShuffle(true);
    model.setRepeat(RepeatMode::all);
    EXPECT_TRUE(model.shuffle());
    EXPECT_EQ(model.repeatMode(), RepeatMode::all);
}

TEST_F(PlayerCommands, PlayPauseFreezesAndResumesThePosition) {
    pollWith(snap("playing", song("A"), 40, 10));
    // Position 10 plus 2 s of playing gives 12. It stays 12 however late it is asked for while
    // paused, and counts on from there after resuming, to 13 one second later.
    clock.advance(2s);
    music.deferred = true;
    model.playPause();
    EXPECT_EQ(model.state(), PlaybackState::paused);
    EXPECT_DOUBLE_EQ(model.position(clock.now() + 30s), 12);
    model.playPause();
    EXPECT_EQ(model.state(), PlaybackState::playing);
    EXPECT_DOUBLE_EQ(model.position(clock.now() + 1s), 13);
}

TEST_F(PlayerCommands, PreviousRestartsOnlyAfterThreeSeconds) {
    struct Case {
        std::chrono::milliseconds played;
        const char* expectedCall;
        double expectedPosition;
    };
    // Exactly 3 s still goes to the previous track and leaves the shown position alone; past that
    // the track restarts and the position drops to 0 at once.
    const Case cases[] = {
        {3000ms, "tell previous track", 3.0},
        {3100ms, "tell back track", 0.0},
        {0ms, "tell previous track", 0.0},
    };
    for (const Case& c : cases) {
        pollWith(snap("playing", song("A"), 40, 0));
        clock.advance(c.played);
        music.deferred = true;
        model.previous();
        EXPECT_EQ(music.calls.value(0), c.expectedCall) << c.played.count();
        EXPECT_NEAR(model.position(clock.now()), c.expectedPosition, 1e-9) << c.played.count();
        // Answering the command makes the model ask for a snapshot, so this repeats until that is
        // answered as well.
        while (music.pendingCount() > 0) {
            music.resolveNext();
            settle();
        }
        music.deferred = false;
        music.calls.clear();
    }
}

TEST_F(PlayerCommands, VolumeBurstSendsTheLastValueOnce) {
    pollWith(snap("playing", song("A"), 40));
    model.adjustVolume(6);
    clock.advance(30ms);
    model.adjustVolume(6);
    clock.advance(30ms);
    model.adjustVolume(-2);
    // The steps add up from the polled volume: 40 + 6 + 6 - 2 = 50.
    EXPECT_EQ(model.volume(), 50);
    EXPECT_TRUE(music.calls.isEmpty());
    // The wait counts from the first change, and later ones do not extend it: 30 + 30 + 29 = 89 ms
    // is too early, and 1 ms more sends the volume.
    clock.advance(29ms);
    EXPECT_TRUE(music.calls.isEmpty());
    clock.advance(1ms);
    EXPECT_EQ(music.calls, QStringList{"volume 50"});
    clock.advance(500ms);
    EXPECT_EQ(music.calls, QStringList{"volume 50"});
}

TEST_F(PlayerCommands, VolumeStaysWithinRange) {
    const std::tuple<int, int, int> cases[] = {{98, 6, 100},
                                               {3, -6, 0},
                                               {50, 6, 56},
                                               {0, -1, 0},
                                               {50, std::numeric_limits<int>::max(), 100},
                                               {50, std::numeric_limits<int>::min(), 0}};
    // The extreme deltas require limiting the result without overflowing: 50 plus the largest int
    // must give 100, not wrap round to a negative volume.
    for (auto [start, delta, expected] : cases) {
        clock.advance(2s); // past any hold
        pollWith(snap("playing", song("A"), start));
        model.adjustVolume(delta);
        EXPECT_EQ(model.volume(), expected) << start << " " << delta;
    }
}

TEST_F(PlayerCommands, VolumeGoesBeforePositionInOneBurst) {
    pollWith(snap("playing", song("A"), 40, 20));
    // The seek comes first, yet the volume is sent first. The position sent is the 30 fixed when
    // seeking, not moved on by the 90 ms of playing since.
    model.seek(10);
    model.adjustVolume(-6);
    clock.advance(90ms);
    EXPECT_EQ(music.calls, (QStringList{"volume 34", "position 30"}));
}

// A sender sends one change, waits for the reply, then looks for more, taking volume before
// position. The second sender is therefore waiting on volume 60 when the first gets its reply, and
// the first picks up position 20 + 5 = 25. Each change still goes out once.
TEST_F(PlayerCommands, ChangesDuringAFlushGetASenderOfTheirOwn) {
    pollWith(snap("paused", song("A"), 40, 20));
    music.deferred = true;
    model.adjustVolume(10);
    clock.advance(90ms);
    ASSERT_EQ(music.calls, QStringList{"volume 50"});
    model.adjustVolume(10);
    model.seek(5);
    clock.advance(90ms);
    EXPECT_EQ(music.calls, (QStringList{"volume 50", "volume 60"}));
    music.resolveNext(); // the first volume: its sender finds the position still pending
    settle();
    EXPECT_EQ(music.calls, (QStringList{"volume 50", "volume 60", "position 25"}));
}

TEST_F(PlayerCommands, SeekStaysInsideTheTrack) {
    struct Case {
        double duration;
        double from;
        double delta;
        double expected;
    };
    // The furthest target is one second before the end, so 100 + 500 in a 200 s track gives 199. A
    // track shorter than a second would make that limit negative, so it becomes 0. The position is
    // sent even where the seek leaves it unchanged.
    const Case cases[] = {
        {200, 100, 500, 199}, {200, 100, -500, 0}, {0.5, 0, 10, 0},
        {0.5, 0, -10, 0},     {200, 100, 25, 125},
    };
    for (const Case& c : cases) {
        clock.advance(2s);
        pollWith(snap("paused", song("A", c.duration), 40, c.from));
        model.seek(c.delta);
        EXPECT_DOUBLE_EQ(model.position(clock.now()), c.expected) << c.duration << c.delta;
        clock.advance(90ms);
        EXPECT_EQ(music.calls, QStringList{QStringLiteral("position %1").arg(c.expected)});
        music.calls.clear();
    }
}

// Three seeks that must be ignored: before any track is known, in a track of length 0, and by a
// delta that is not a number. The second that passes afterwards is well beyond the 90 ms wait, so
// a wrongly queued position would show up in the calls.
TEST_F(PlayerCommands, SeekWithoutAPlayableTrackDoesNothing) {
    model.seek(10);
    pollWith(snap("playing", song("A", 0), 40, 0));
    model.seek(10);
    pollWith(snap("paused", song("B", 200), 40, 0));
    model.seek(std::numeric_limits<double>::quiet_NaN());
    clock.advance(1s);
    EXPECT_TRUE(music.calls.isEmpty());
    EXPECT_EQ(model.position(clock.now()), 0);
}

TEST_F(PlayerCommands, PolledVolumeAndPositionWaitForTheHold) {
    pollWith(snap("playing", song("A"), 40, 20));
    model.adjustVolume(10);
    model.seek(30);
    clock.advance(1s);
    // One second is within the hold, so the polled 40 and 21 are ignored. The model keeps 40 + 10
    // = 50 for the volume and 20 + 30, plus the second played, = 51 for the position.
    pollWith(snap("playing", song("A"), 40, 21));
    EXPECT_EQ(model.volume(), 50);
    EXPECT_NEAR(model.position(clock.now()), 51, 1e-9);

    // Now 1.3 s after the changes, the hold is over and the polled values replace the model's own.
    clock.advance(300ms);
    pollWith(snap("playing", song("A"), 45, 52));
    EXPECT_EQ(model.volume(), 45);
    EXPECT_DOUBLE_EQ(model.position(clock.now()), 52);
}

// Each change holds the polled volume and position back on its own: a volume change without a
// seek, and a seek without a volume change. The hold ends 1.2 s after the change.
TEST_F(PlayerCommands, VolumeAndSeekEachHoldThePolledValuesOnTheirOwn) {
    struct Case {
        const char* name;
        std::function<void(PlayerModel&)> change;
        int heldVolume;
        double heldPosition; // one second after the change
    };
    // Either change holds both values: after a volume change the position runs on from 20 to 21
    // instead of jumping to the polled 90, and after a seek the volume stays 40 instead of
    // becoming 70.
    const Case cases[] = {
        {"volume", [](PlayerModel& m) { m.adjustVolume(10); }, 50, 21},
        {"seek", [](PlayerModel& m) { m.seek(30); }, 40, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock.advance(2s); // past any hold
        pollWith(snap("playing", song("A"), 40, 20));
        c.change(model);
        clock.advance(1s);
        pollWith(snap("playing", song("A"), 70, 90));
        EXPECT_EQ(model.volume(), c.heldVolume);
        EXPECT_NEAR(model.position(clock.now()), c.heldPosition, 1e-9);
        clock.advance(200ms); // the hold's last moment
        pollWith(snap("playing", song("A"), 70, 90));
        EXPECT_EQ(model.volume(), c.heldVolume);
        // The hold includes its end: at 1200 ms the polled values are still refused, at 1201 ms
        // they are taken.
        clock.advance(1ms);
        pollWith(snap("playing", song("A"), 70, 90));
        EXPECT_EQ(model.volume(), 70);
        EXPECT_DOUBLE_EQ(model.position(clock.now()), 90);
        music.calls.clear();
    }
}

TEST_F(PlayerCommands, SeekBurstSendsTheLastPositionOnce) {
    pollWith(snap("paused", song("A", 200), 40, 20));
    model.seek(10);
    clock.advance(30ms);
    model.seek(10);
    clock.advance(30ms);
    model.seek(-5);
    // The track is paused, so just the seeks move the position: 20 + 10 + 10 - 5 = 35. They share
    // the volume's timing, with one send 90 ms after the first seek.
    EXPECT_DOUBLE_EQ(model.position(clock.now()), 35);
    clock.advance(29ms);
    EXPECT_TRUE(music.calls.isEmpty());
    clock.advance(1ms);
    EXPECT_EQ(music.calls, QStringList{"position 35"});
    clock.advance(500ms);
    EXPECT_EQ(music.calls, QStringList{"position 35"});
}

TEST_F(PlayerCommands, RefusedCommandReportsPermissionAndPolls) {
    pollWith(snap("playing", song("A")));
    music.status = MusicError{-1743, "Not authorised."};
    // The poll after the command has to be refused as well, because a successful one would clear
    // the error before it is checked.
    music.snapshotResult = MusicError{-1743, "Not authorised."};
    model.next();
    EXPECT_EQ(music.calls, (QStringList{"tell next track", "snapshot"}));
    EXPECT_EQ(model.lastError(), QStringLiteral("permission"));

    music.status = MusicError{-1728, "Can't get track."};
    music.snapshotResult = snap("playing", song("A"));
    model.play(PlayRequest::libraryTrack("B"));
    EXPECT_FALSE(model.lastError()); // the poll after it succeeded
}

TEST_F(PlayerCommands, PlayReportsItsOwnOutcome) {
    music.deferred = true;
    music.status = MusicError{-1708, "Music got an error."};
    model.play(PlayRequest::queue({"A", "B"}, 1));
    EXPECT_EQ(music.calls, QStringList{"play queue A,B from 1"});
    music.resolveNext();
    settle();
    EXPECT_EQ(model.lastError(), QStringLiteral("Music got an error."));
    // This snapshot is left unanswered, so the error just checked is the play command's own.
    EXPECT_EQ(music.calls.last(), "snapshot");

    music.status = Done{};
    model.play(PlayRequest::libraryTrack("A"));
    // The unanswered snapshot is still first in line, so index 1 answers the new play command. The
    // error is thus cleared by that command's success and not by a poll.
    music.resolveNext(1);
    settle();
    EXPECT_FALSE(model.lastError());
}

TEST_F(PlayerCommands, ALaunchFailureLeavesLastErrorAsItWas) {
    music.running = false;
    // The absent case must come first: the model starts without an error, and no step in the loop
    // clears the one that the second case sets.
    for (const std::optional<QString>& before :
         {std::optional<QString>(), std::optional<QString>(QStringLiteral("permission"))}) {
        SCOPED_TRACE(before.value_or("absent").toStdString());
        if (before) {
            // The player has to count as running for the poll to reach it and bring back the
            // refusal; it is switched off again so that the commands below meet a player that is
            // not running.
            music.running = true;
            music.snapshotResult = MusicError{-1743, "Not authorised."};
            model.poll();
            music.running = false;
        }
        ASSERT_EQ(model.lastError(), before);
        for (const MusicError& launch :
             {MusicError{-1, "Couldn't find kelo-music", true},
              MusicError{-600, "The player \"vlc\" isn't running", true}}) {
            music.status = launch;
            model.play(PlayRequest::shuffleAll());
            model.playPause(); // off: plays the library shuffled
            EXPECT_EQ(model.lastError(), before);
        }
    }
}

} // namespace
} // namespace kelo::testing
