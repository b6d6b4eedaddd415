// The player model on the real bridge while the session bus daemon stops answering: first before
// anything in the process has connected, then while kelo-music plays. The UI thread's event loop
// keeps turning throughout, and the model recovers once the daemon answers again. The test makes
// its own bus, so that it can freeze it before the process connects.
#include "app/bridge/music_bridge.h"
#include "app/bridge/music_fixture.h"
#include "app/player/player_model.h"
#include "support/event_loop.h"
#include "support/private_bus.h"

#include <QElapsedTimer>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

namespace kelo::testing {
namespace {

using namespace std::chrono_literals;

// Runs the event loop for `span` with a timer due every 20 ms, and gives the share of that time
// the loop spent stuck for more than a quarter of a second at a stretch.
double stuckShare(std::chrono::milliseconds span) {
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 last = 0;
    qint64 stuck = 0;
    QTimer ticker;
    ticker.setInterval(20);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = elapsed.elapsed();
        if (now - last > 250) stuck += now - last;
        last = now;
    });
    ticker.start();
    spinUntil([] { return false; }, span);
    return double(stuck) / double(elapsed.elapsed());
}

TEST(FrozenBus, TheEventLoopKeepsTurningAndThePlayerModelRecovers) {
    application();
    PrivateBus bus;
    ASSERT_TRUE(bus.ok());
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    const MusicFixture fixture(4, 30);
    ASSERT_TRUE(fixture.ok()) << fixture.error().toStdString();
    const QString song = fixture.songs().at(0).id;
    PlayerModel model([](const QString&) { return QImage(); }, MusicBridge::shared(),
                      Clock::system());

    bus.freeze();
    model.start();
    EXPECT_LT(stuckShare(4s), 0.25);
    EXPECT_EQ(model.state(), PlaybackState::off);
    EXPECT_FALSE(model.lastError());
    bus.thaw();

    model.play(PlayRequest::libraryTrack(song));
    ASSERT_TRUE(spinUntil(
        [&] {
            return model.state() == PlaybackState::playing && model.track() &&
                   model.track()->id == song;
        },
        30s))
        << model.lastError().value_or(QString()).toStdString();

    bus.freeze();
    // Commands while frozen return at once too; they reach the player after the thaw.
    QTimer::singleShot(1000, &model, [&model] {
        model.playPause();
        model.adjustVolume(-6);
    });
    EXPECT_LT(stuckShare(5s), 0.25);
    // Polls that the player could not answer in time are failures, not a hang.
    EXPECT_TRUE(model.lastError());
    bus.thaw();

    EXPECT_TRUE(spinUntil(
        [&] {
            return !model.lastError() && model.track() && model.track()->id == song &&
                   model.state() == PlaybackState::paused;
        },
        20s))
        << model.lastError().value_or(QString()).toStdString();

    if (const uint pid = bus.ownerPid(QStringLiteral("org.mpris.MediaPlayer2.kelo")))
        ::kill(pid_t(pid), SIGTERM);
}

} // namespace
} // namespace kelo::testing
