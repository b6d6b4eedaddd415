/*
 * Checks how the model follows a playlist that was started beyond its first entry: it keeps a
 * position in managed() and asks for the next entry itself once the expected song has been seen
 * playing and then stops. startAt begins the following and drops the calls that made. The tests
 * then feed in snapshots or give commands, and compare the calls recorded by the bridge with the
 * index and seenPlaying.
 */
#include "player_fixture.h"

namespace kelo::testing {
namespace {

const QList<QString> fiveSongs{"S1", "S2", "S3", "S4", "S5"};

class ManagedFollowing : public PlayerFixture {
protected:
    // Positions count from 1, so startAt(3) waits for S3. The calls are cleared so that a test
    // compares just what happens afterwards.
    void startAt(qint64 position) {
        model.play(PlayRequest::playlist("P", position, fiveSongs));
        music.calls.clear();
    }
};

TEST_F(ManagedFollowing, FollowsFromPositionThreeToTheEnd) {
    startAt(3);
    ASSERT_TRUE(model.managed());
    EXPECT_EQ(model.managed()->index, 3);

    // While waiting, the previous track and a stopped player change nothing.
    pollWith(snap("playing", song("S2")));
    pollWith(snap("stopped"));
    EXPECT_EQ(model.managed()->index, 3);
    EXPECT_FALSE(model.managed()->seenPlaying);

    for (qint64 position = 3; position <= 5; ++position) {
        const QString id = fiveSongs.at(position - 1);
        pollWith(snap("playing", song(id)));
        EXPECT_TRUE(model.managed()->seenPlaying) << position;
        // Pushed and polled by hand, because pollWith would clear the calls that are compared
        // next.
        music.snapshots.push_back(snap("stopped"));
        model.poll();
        if (position < 5) {
            // The poll's answer triggers the step: after S3 stops, one snapshot is followed by the
            // play for entry 4 of 5.
            EXPECT_EQ(music.calls,
                      (QStringList{"snapshot",
                                   QStringLiteral("play playlist P %1/5").arg(position + 1)}));
            ASSERT_TRUE(model.managed());
            EXPECT_EQ(model.managed()->index, position + 1);
            EXPECT_FALSE(model.managed()->seenPlaying);
        } else {
            EXPECT_EQ(music.calls, QStringList{"snapshot"});
            EXPECT_FALSE(model.managed());
        }
        music.calls.clear();
    }
}

TEST_F(ManagedFollowing, OnlyPlaylistsStartedBeyondTheirFirstEntryAreFollowed) {
    struct Case {
        PlayRequest request;
        bool followed;
    };
    const Case cases[] = {
        {PlayRequest::playlist("P", 1, fiveSongs), false},
        {PlayRequest::playlist("P", 0, fiveSongs), false},
        {PlayRequest::playlist("P", 2, fiveSongs), true},
        {PlayRequest::playlist("P", 5, fiveSongs), true},
        {PlayRequest::playlist("P", 6, fiveSongs), false},
        {PlayRequest::playlist("P", 3, {}), false},
        {PlayRequest::queue(fiveSongs, 3), false},
        {PlayRequest::libraryTrack("S1"), false},
        {PlayRequest::shuffleAll(), false},
    };
    for (const Case& c : cases) {
        // A following is set up before each case, so a false result means that the request ended
        // it, not that none had begun.
        startAt(3);
        model.play(c.request);
        EXPECT_EQ(model.managed().has_value(), c.followed)
            << RecordingMusic::describe(c.request).toStdString();
    }
}

TEST_F(ManagedFollowing, NextAndPreviousStepByPosition) {
    startAt(2);
    model.next();
    EXPECT_EQ(music.calls, (QStringList{"play playlist P 3/5", "snapshot"}));
    music.calls.clear();
    model.previous();
    EXPECT_EQ(music.calls, (QStringList{"play playlist P 2/5", "snapshot"}));
    EXPECT_EQ(model.managed()->index, 2);
}

TEST_F(ManagedFollowing, PreviousAtTheFirstEntrySendsNothing) {
    startAt(2);
    model.previous();
    music.calls.clear();
    // Entry 1 can be reached by stepping back and is still followed, although a playlist started
    // there is not.
    ASSERT_EQ(model.managed()->index, 1);
    model.previous();
    EXPECT_TRUE(music.calls.isEmpty());
    EXPECT_EQ(model.managed()->index, 1);
}

TEST_F(ManagedFollowing, NextAtTheLastEntryEndsTheFollowing) {
    startAt(5);
    model.next();
    EXPECT_TRUE(music.calls.isEmpty());
    EXPECT_FALSE(model.managed());
    // With the following over, the command goes to the player's own next track.
    model.next();
    EXPECT_EQ(music.calls, (QStringList{"tell next track", "snapshot"}));
}

TEST_F(ManagedFollowing, AnotherTrackAfterTheExpectedOneEndsTheFollowing) {
    startAt(3);
    pollWith(snap("playing", song("S3")));
    pollWith(snap("paused", song("S3")));
    ASSERT_TRUE(model.managed());
    // S3 has been seen playing, so a different song ends the following; while S3 was still
    // awaited, it would change nothing.
    pollWith(snap("playing", song("X")));
    EXPECT_FALSE(model.managed());
}

TEST_F(ManagedFollowing, AFailedStepWaitsAtItsNewPosition) {
    startAt(3);
    music.running = false; // so that the poll after the step leaves lastError alone
    music.status = MusicError{-1728, "Can't get track 4."};
    model.next();
    EXPECT_EQ(music.calls, QStringList{"play playlist P 4/5"});
    EXPECT_EQ(model.lastError(), QStringLiteral("Can't get track 4."));
    ASSERT_TRUE(model.managed());
    EXPECT_EQ(model.managed()->index, 4);

    music.running = true;
    pollWith(snap("stopped"));
    // Entry 4 is awaited by now, so a leftover S3 must neither count as seen nor move the index.
    pollWith(snap("playing", song("S3")));
    EXPECT_EQ(model.managed()->index, 4);
    EXPECT_FALSE(model.managed()->seenPlaying);
}

} // namespace
} // namespace kelo::testing
