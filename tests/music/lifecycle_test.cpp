// Start-up and shut-down of kelo-music on the bus.
#include "music_fixture.h"

#include <QDBusConnectionInterface>
#include <csignal>
#include <gtest/gtest.h>

namespace kelo::test {
namespace {

using P = MusicProcess;

// Asks the bus daemon and not the player, so it gives an answer even when no player process is
// left.
bool nameOwned() {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(P::kService).value();
}

class LifecycleTest : public ::testing::Test, public MusicTest {};

TEST_F(LifecycleTest, SecondInstanceLeavesAtOnceAndTheFirstKeepsTheName) {
    MusicProcess first(home());
    ASSERT_TRUE(first.start());
    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    // MusicProcess::start() would not do here: it waits for the bus name, which the first instance
    // already owns, so it could return true for a second one that is about to exit.
    second.start(qEnvironmentVariable("KELO_MUSIC_BIN"), {});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.get(P::kRoot, "Identity").toString(), "Kelo Music");
}

TEST_F(LifecycleTest, NoSessionBusIsAClearFailure) {
    QProcess music;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The path lies in the fresh temporary folder, where no socket exists, so connecting fails.
    // Only the child gets this address; the test keeps its own bus.
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + file("no-bus-here"));
    env.remove("DISPLAY");
    music.setProcessEnvironment(env);
    music.start(qEnvironmentVariable("KELO_MUSIC_BIN"), {});
    ASSERT_TRUE(music.waitForFinished(5000));
    EXPECT_EQ(music.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(music.exitCode(), 1);
    // The channels are not forwarded in this test, so the error text waits in the pipe to be read
    // here.
    const QString message = QString::fromLocal8Bit(music.readAllStandardError());
    EXPECT_TRUE(message.contains("kelo-music: cannot connect to the D-Bus session bus"))
        << message.toStdString();
}

TEST_F(LifecycleTest, BadSinkIsAClearFailure) {
    QProcess music;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // GStreamer has no element of this name, so no pipeline can be built from the description.
    env.insert("KELO_MUSIC_SINK", "nosuchelement ! fakesink");
    music.setProcessEnvironment(env);
    music.start(qEnvironmentVariable("KELO_MUSIC_BIN"), {});
    ASSERT_TRUE(music.waitForFinished(10000));
    EXPECT_EQ(music.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(music.readAllStandardError()).contains("audio sink"));
    EXPECT_FALSE(nameOwned());
}

TEST_F(LifecycleTest, QuitAndSignalsStopPlaybackAndReleaseTheName) {
    const QString song = makeAudioFile(file("tone.wav"), 5.0);
    for (const char* how : {"Quit", "SIGTERM", "SIGINT"}) {
        MusicProcess music(home());
        ASSERT_TRUE(music.start()) << how;
        ASSERT_EQ(music.openFile(song).type(), QDBusMessage::ReplyMessage);
        ASSERT_TRUE(waitFor([&] { return music.status() == "Playing"; })) << how;
        // Drops what start-up and opening the file sent, so that a Stopped found below came in
        // after this point.
        music.clearSignals();
        if (QString(how) == "Quit")
            EXPECT_EQ(music.call(P::kRoot, "Quit").type(), QDBusMessage::ReplyMessage);
        else
            ::kill(pid_t(music.process().processId()),
                   QString(how) == "SIGTERM" ? SIGTERM : SIGINT);
        ASSERT_TRUE(music.process().waitForFinished(5000)) << how;
        EXPECT_EQ(music.process().exitStatus(), QProcess::NormalExit) << how;
        EXPECT_EQ(music.process().exitCode(), 0) << how;
        // The bus daemon drops the name once it sees the connection close, which can be slightly
        // after the process exit, hence a wait and not a single check.
        EXPECT_TRUE(waitFor([] { return !nameOwned(); }, 2000)) << how;
        // Its last word was that playback stopped.
        waitFor([] { return false; }, 50);
        // A change without PlaybackStatus gives an empty string here and does not match.
        const bool stopped = std::any_of(music.changes.begin(), music.changes.end(), [](auto& c) {
            return c.values.value("PlaybackStatus").toString() == "Stopped";
        });
        EXPECT_TRUE(stopped) << how;
    }
}

} // namespace
} // namespace kelo::test
