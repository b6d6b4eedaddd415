// The bridge against MPRIS2 players that are not kelo-music: odd value types, missing
// properties, no TrackList, refusals, no player at all.
#include "app/bridge/music_bridge.h"
#include "app/bridge/script_layer_compiler.h"
#include "odd_player.h"
#include "qt_print.h"
#include "support/event_loop.h"

#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelo {
namespace {

using testing::await;

// The compiler and the launcher get the same player name, so both address one player. The factory
// captures locations by value because it may run after this function has returned. Keep dir alive
// as long as the bridge: its destructor removes the folder these paths point into.
std::unique_ptr<MusicBridge> bridgeFor(const QString& player, const QTemporaryDir& dir) {
    MusicFolderLocations locations{dir.filePath("library"), dir.filePath("playlists"), {}};
    QDir(dir.path()).mkpath("library");
    return std::make_unique<MusicBridge>(
        [locations, player] { return std::make_unique<ScriptLayerCompiler>(locations, player); },
        std::make_unique<MprisPlayerLauncher>(player), Clock::system());
}

// Starts from a complete set for a playing player and applies the overrides. A valid value
// replaces or adds an entry, and an invalid QVariant removes it, so {"Position", QVariant()} gives
// a player with no Position at all, which is not the same as one at position 0.
QVariantMap player(QVariantMap overrides) {
    QVariantMap base = {
        {"PlaybackStatus", "Playing"},
        {"Volume", 0.5},
        {"Shuffle", false},
        {"LoopStatus", "None"},
        {"Position", qlonglong(0)},
        {"Metadata", QVariantMap{}},
    };
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) {
        if (it.value().isValid())
            base.insert(it.key(), it.value());
        else
            base.remove(it.key());
    }
    return base;
}

TEST(OtherPlayers, OddAnswersEndInValuesOrErrors) {
    testing::application();
    QTemporaryDir dir;
    const QVariantMap loose = {
        {"xesam:title", "T"},
        {"xesam:artist", "A"},            // a string, not a list
        {"mpris:length", int(5'000'000)}, // int32, not int64
        {"mpris:trackid", QVariant::fromValue(QDBusObjectPath("/org/example/track/7"))},
    };
    struct Case {
        const char* name;
        QVariantMap properties;
        std::optional<QString> refusal;
        std::optional<PlaybackSnapshot> expected; // absent: an error
        qint64 errorCode = 0;                     // when expected is absent; 0: any
    };
    // Position and mpris:length are in microseconds and the snapshot in seconds: 2'500'000 reads
    // as 2.5 and 5'000'000 as 5. Volume is a fraction turned into a percentage and capped, so 0.5
    // gives 50 and 1.7 gives 100. "Playlist" becomes "all" and "None" becomes "off". A title alone
    // makes no track: the paused case has one but expects nullopt. Expected tracks have an empty
    // id because the loop clears the real one before comparing.
    const std::vector<Case> cases = {
        {"loud, no position, loose metadata",
         player({{"Volume", 1.7},
                 {"Position", QVariant()},
                 {"Shuffle", true},
                 {"LoopStatus", "Playlist"},
                 {"Metadata", loose}}),
         {},
         PlaybackSnapshot{"playing", 0, 100, true, "all",
                          NowPlayingTrack{"", "T", "A", "", 5, 0, 0, 0}}},
        {"stopped and empty",
         player({{"PlaybackStatus", "Stopped"}, {"Metadata", QVariant()}}),
         {},
         PlaybackSnapshot{"stopped", 0, 50, false, "off", std::nullopt}},
        {"paused, a track without id or url",
         player({{"PlaybackStatus", "Paused"},
                 {"Position", qlonglong(2'500'000)},
                 {"Metadata", QVariantMap{{"xesam:title", "x"}}}}),
         {},
         PlaybackSnapshot{"paused", 2.5, 50, false, "off", std::nullopt}},
        // A wrongly typed property reads as its default and spoils nothing else.
        {"volume as a string",
         player({{"Volume", "loud"}, {"Metadata", loose}}),
         {},
         PlaybackSnapshot{"playing", 0, 0, false, "off",
                          NowPlayingTrack{"", "T", "A", "", 5, 0, 0, 0}}},
        {"state as a number",
         player({{"PlaybackStatus", 3}, {"Metadata", loose}}),
         {},
         PlaybackSnapshot{"", 0, 50, false, "off", NowPlayingTrack{"", "T", "A", "", 5, 0, 0, 0}}},
        {"wrong types everywhere",
         player({{"PlaybackStatus", 3},
                 {"Volume", "loud"},
                 {"Shuffle", "yes"},
                 {"LoopStatus", true},
                 {"Position", "later"},
                 {"Metadata", "none"}}),
         {},
         PlaybackSnapshot{"", 0, 0, false, "off", std::nullopt}},
        {"no state and no volume",
         player({{"PlaybackStatus", QVariant()}, {"Volume", QVariant()}}),
         {},
         PlaybackSnapshot{"", 0, 0, false, "off", std::nullopt}},
        {"refusing",
         {},
         QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
         std::nullopt,
         -1743},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Names run odd1, odd2 and so on, so that a case can't reach the service or the connection
        // of the one before it.
        const QString name = QStringLiteral("odd%1").arg(++serial);
        testing::OddPlayer odd(name, c.properties, c.refusal);
        // This needs a session bus. Without one the player can't register, and the test stops here
        // instead of failing later with a misleading bridge error.
        ASSERT_TRUE(odd.registered());
        auto bridge = bridgeFor(name, dir);
        // Expected for the refusing player too: owning the name counts as running, even if every
        // call to it ends in an error.
        EXPECT_TRUE(await(bridge->isRunning()));
        // The second round checks that an earlier answer or error doesn't change the next one.
        for (int round = 0; round < 2; ++round) {
            const auto result = await(bridge->snapshot());
            if (!c.expected) {
                ASSERT_FALSE(result.ok());
                if (c.errorCode) {
                    EXPECT_EQ(result.error().code, c.errorCode);
                }
                continue;
            }
            ASSERT_TRUE(result.ok()) << result.error().message.toStdString();
            PlaybackSnapshot got = result.value();
            // The id is adjusted only if both sides have a track. If just one has, the comparison
            // below reports it.
            if (got.track && c.expected->track) {
                EXPECT_EQ(got.track->id.size(), 16); // derived from mpris:trackid
                got.track->id.clear();
            }
            EXPECT_EQ(got, *c.expected);
        }
        // OddPlayer gives an empty reply to any Player method unless it refuses, so the command
        // must succeed exactly when the case has no refusal.
        EXPECT_EQ(await(bridge->tell("playpause")).ok(), !c.refusal.has_value());
    }
}

TEST(OtherPlayers, AnAbsentPlayerIsNotLaunchedAndNotWaitedFor) {
    testing::application();
    QTemporaryDir dir;
    auto bridge = bridgeFor("absent", dir);
    // No service is registered under this name, so the calls below must fail on their own and not
    // through a player's reply.
    EXPECT_FALSE(await(bridge->isRunning()));
    const auto snapshot = await(bridge->snapshot());
    ASSERT_FALSE(snapshot.ok());
    EXPECT_EQ(snapshot.error().code, -600);

    // Started after the snapshot, so it times play alone. The 2000 ms limit would be passed if
    // play waited for a player to turn up.
    QElapsedTimer timer;
    timer.start();
    const MusicStatus played = await(bridge->play(PlayRequest::shuffleAll()));
    ASSERT_FALSE(played.ok());
    EXPECT_EQ(played.error(), (MusicError{-600, "The player \"absent\" isn't running", true}));
    EXPECT_LT(timer.elapsed(), 2000);
}

} // namespace
} // namespace kelo
