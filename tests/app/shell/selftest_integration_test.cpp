// kelo --selftest-music as a user runs it: the real program on a private session bus, a
// generated music folder, and kelo-music playing into a silent sink.
#include "app/bridge/music_fixture.h"
#include "support/event_loop.h"
#include "support/private_bus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <cmath>
#include <csignal>
#include <gtest/gtest.h>

namespace kelo::testing {
namespace {

// One finished or abandoned run of the self-test. An exitCode of -1 means that it had to be killed
// at the time limit, and -2 that it crashed.
struct SelfTestRun {
    QStringList lines;
    QStringList errors; // standard error's lines that kelo itself wrote
    QString stderrText; // the whole of standard error
    int exitCode = -1;
    qint64 milliseconds = 0;
};

// Runs kelo --selftest-music with the test's environment minus `without` and with `with`, with
// no display.
SelfTestRun selfTest(const QStringList& without = {},
                     const QList<std::pair<QString, QString>>& with = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The order of these three loops matters. Names put in by `with` come last, so a test can
    // bring back a variable removed here, as the one that names xcb and wayland does with
    // QT_QPA_PLATFORM.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(name);
    for (const QString& name : without)
        environment.remove(name);
    for (const auto& [name, value] : with)
        environment.insert(name, value);
    QProcess kelo;
    kelo.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    kelo.start(qEnvironmentVariable("KELO_BIN"), {QStringLiteral("--selftest-music")});
    SelfTestRun run;
    // The limit is far above the 15 seconds that the test with a frozen player allows, so a slow
    // run is still measured and only a hanging one is killed. A killed run returns without lines
    // and with exitCode -1.
    if (!kelo.waitForFinished(40000)) {
        kelo.kill();
        kelo.waitForFinished();
        return run;
    }
    run.milliseconds = timer.elapsed();
    run.exitCode = kelo.exitStatus() == QProcess::NormalExit ? kelo.exitCode() : -2;
    // The line end after the last line would otherwise add an empty entry and break the
    // comparisons with whole lists.
    run.lines = QString::fromUtf8(kelo.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    run.stderrText = QString::fromUtf8(kelo.readAllStandardError());
    // Qt and its plugins may write warnings of their own to standard error. Tests that count
    // messages use these filtered lines, and tests that demand silence use stderrText.
    for (const QString& line : run.stderrText.split('\n'))
        if (line.startsWith("kelo: ")) run.errors << line;
    return run;
}

// What the self-test prints for the folder of the shared fixture. A change to the songs or
// playlists made there has to be carried over to these counts.
const char* const fullLibrary =
    "library: ready songs: 4 playlists: 1 artists: 1 albums: 2 genres: 0";

// The tests share one generated music folder, and a player started by one test may still run in
// the next. A test that depends on the player therefore begins with startPlayer() or stopPlayer()
// and assumes nothing about the order of the tests.
class SelfTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        application();
        fixture = new MusicFixture(4, 30);
    }
    // The player is started detached, so no QProcess ends it with the tests. It is stopped before
    // the fixture whose songs it may be playing is deleted.
    static void TearDownTestSuite() {
        stopPlayer();
        delete fixture;
        fixture = nullptr;
    }
    // Repeats the fixture's own error for each test, and the failed assertion keeps the test body
    // from running.
    void SetUp() override { ASSERT_TRUE(fixture->ok()) << fixture->error().toStdString(); }

    // Keeps a player that already runs, otherwise starts one and waits until playerPid() finds it,
    // since a started process is not yet one that can be called. A failed assertion leaves only
    // this function, not the test that called it.
    static void startPlayer() {
        if (playerPid() != 0) return;
        QProcess::startDetached(qEnvironmentVariable("KELO_MUSIC_BIN"), {});
        ASSERT_TRUE(spinUntil([] { return playerPid() != 0; }, std::chrono::seconds(10)));
    }
    static void stopPlayer() {
        // The signal to continue comes first because a process stopped by SIGSTOP acts on SIGTERM
        // only once it runs again, and one test freezes the player that way. Waiting for the pid
        // to become 0 lets the next step rely on the player being gone.
        if (const uint pid = playerPid()) {
            ::kill(pid_t(pid), SIGCONT);
            ::kill(pid_t(pid), SIGTERM);
            spinUntil([] { return playerPid() == 0; }, std::chrono::seconds(10));
        }
    }
    // Asks kelo-music over MPRIS to open the first song. The reply is not looked at: success is
    // judged by the state and title that the player then shows, which are also what the self-test
    // is going to print.
    static void playFirstSong() {
        QDBusMessage call =
            QDBusMessage::createMethodCall("org.mpris.MediaPlayer2.kelo", "/org/mpris/MediaPlayer2",
                                           "org.mpris.MediaPlayer2.Player", "OpenUri");
        call << QUrl::fromLocalFile(fixture->songs().at(0).path).toString();
        QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
        // Playing, with the tags read.
        ASSERT_TRUE(spinUntil(
            [] {
                return mprisProperty("Player", "PlaybackStatus").toString() == "Playing" &&
                       mprisMetadata().value("xesam:title") == fixture->songs().at(0).title;
            },
            std::chrono::seconds(10)));
    }

    // Static because GoogleTest makes a new SelfTest object for each test, while the folder is
    // generated once for the whole suite.
    static MusicFixture* fixture;
};
MusicFixture* SelfTest::fixture = nullptr;

TEST_F(SelfTest, WithoutAPlayerPrintsOnlyTheLibraryAndNeverLaunchesOne) {
    // An earlier test may have left a player running.
    stopPlayer();
    const SelfTestRun run = selfTest();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines, QStringList{fullLibrary});
    // The pid is still 0 after the run, so asking for the player did not start one.
    EXPECT_EQ(playerPid(), 0U);
    // Fatal, because the next check reads the first entry.
    ASSERT_EQ(run.errors.size(), 1) << run.errors.join('\n').toStdString();
    EXPECT_TRUE(run.errors[0].startsWith(
        "kelo: no music line: org.mpris.MediaPlayer2.kelo is not running (error -600: "))
        << run.errors[0].toStdString();
}

TEST_F(SelfTest, WithoutASessionBusPrintsOnlyTheLibrary) {
    // Only the child loses the address; the test itself stays connected to its bus.
    const SelfTestRun run = selfTest({"DBUS_SESSION_BUS_ADDRESS"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines, QStringList{fullLibrary});
}

TEST_F(SelfTest, RunsWithoutADisplayWhateverPlatformTheSessionNames) {
    stopPlayer();
    // DISPLAY and WAYLAND_DISPLAY remain removed, so neither platform would have a display to
    // connect to. The self-test has to succeed without using the platform it is told to use.
    for (const char* platform : {"xcb", "wayland"}) {
        const SelfTestRun run = selfTest({}, {{"QT_QPA_PLATFORM", platform}});
        EXPECT_EQ(run.exitCode, 0) << platform;
        EXPECT_EQ(run.lines, QStringList{fullLibrary}) << platform;
    }
}

TEST_F(SelfTest, AMissingLibraryFolderIsAFailedStatus) {
    const QByteArray library = qgetenv("KELO_LIBRARY");
    // selfTest() copies the environment of this process, so the changed value reaches the child.
    // It is put back right after the run, before an assertion can leave the test and pass the
    // wrong folder on to later ones.
    qputenv("KELO_LIBRARY", library + "/no such folder");
    const SelfTestRun run = selfTest();
    qputenv("KELO_LIBRARY", library);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 1) << run.lines.join('\n').toStdString();
    // Only the frame of the line is checked, a quoted message followed by counts of 0, and the
    // wording of the message is left open.
    EXPECT_TRUE(run.lines[0].startsWith("library: failed(\"")) << run.lines[0].toStdString();
    EXPECT_TRUE(run.lines[0].endsWith("\") songs: 0 playlists: 0 artists: 0 albums: 0 genres: 0"))
        << run.lines[0].toStdString();
}

TEST_F(SelfTest, WithThePlayerPlayingPrintsItsState) {
    startPlayer();
    playFirstSong();
    // MPRIS gives the volume as a fraction, and the report shows a whole percentage. Rounding
    // matters: 0.29 * 100 is slightly below 29 in a double, and cutting it off would give 28.
    const int volume =
        static_cast<int>(std::lround(mprisProperty("Player", "Volume").toDouble() * 100));
    const SelfTestRun run = selfTest();
    EXPECT_EQ(run.exitCode, 0);
    // The list is compared with its order, so the library line has to come before the music line.
    EXPECT_EQ(run.lines, (QStringList{fullLibrary,
                                      QStringLiteral("music: playing vol %1 track: ").arg(volume) +
                                          fixture->songs().at(0).title}));
    // Its lines are all it prints.
    EXPECT_EQ(run.stderrText, "");
}

// The player chosen in the menu is the one the self-test asks, with kelo-music also on the bus
// and no KELO_PLAYER; KELO_PLAYER overrides it; a chosen player that does not run is not
// replaced by another.
TEST_F(SelfTest, ReportsTheChosenPlayerUnlessKeloPlayerNamesAnother) {
    startPlayer();
    playFirstSong();
    const int keloVolume =
        static_cast<int>(std::lround(mprisProperty("Player", "Volume").toDouble() * 100));
    // Held as a local QProcess, whose destructor kills mpv if an assertion ends the test early.
    QProcess mpv;
    mpv.setStandardOutputFile(QProcess::nullDevice());
    mpv.setStandardErrorFile(QProcess::nullDevice());
    // mpv starts without the user's configuration and without picture or sound, and repeats its
    // file so that it is still playing in the last run. The volume of 35 and the second song make
    // its line easy to tell from that of kelo-music. The script is what puts mpv on the bus.
    mpv.start(QStringLiteral(KELO_TEST_MPV),
              {"--no-config", "--really-quiet", "--no-terminal", "--no-video", "--ao=null",
               "--loop-file=inf", "--volume=35", "--script=" KELO_TEST_MPV_MPRIS,
               fixture->songs().at(1).path});
    ASSERT_TRUE(mpv.waitForStarted(10000));
    // Reads one player property of mpv. The answer arrives wrapped in a QDBusVariant. When the
    // call fails there is none to unwrap and the result is an invalid QVariant, so the caller can
    // poll before mpv is on the bus and after it has left.
    const auto mpvProperty = [](const char* name) {
        QDBusMessage call =
            QDBusMessage::createMethodCall("org.mpris.MediaPlayer2.mpv", "/org/mpris/MediaPlayer2",
                                           "org.freedesktop.DBus.Properties", "Get");
        call << QStringLiteral("org.mpris.MediaPlayer2.Player") << QString::fromLatin1(name);
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
        return reply.arguments().isEmpty()
                   ? QVariant()
                   : reply.arguments().at(0).value<QDBusVariant>().variant();
    };
    // An empty text means that mpv does not answer, which the end of the test uses to see that it
    // is gone.
    const auto mpvStatus = [&] { return mpvProperty("PlaybackStatus").toString(); };
    // Playing, with the song's tags read (mpv names the file until it has them).
    ASSERT_TRUE(spinUntil(
        [&] {
            // The metadata is a nested map that QtDBus hands over as a QDBusArgument, so it needs
            // qdbus_cast before the title can be looked up.
            return mpvStatus() == "Playing" &&
                   qdbus_cast<QVariantMap>(mpvProperty("Metadata").value<QDBusArgument>())
                           .value("xesam:title")
                           .toString() == fixture->songs().at(1).title;
        },
        std::chrono::seconds(30)));

    const QString settings = qEnvironmentVariable("XDG_CONFIG_HOME") + "/kelo/defaults.json";
    QDir().mkpath(QFileInfo(settings).path());
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"player": "mpv", "accent": "blue"})");
    // Closing writes out what QFile has buffered, so that the self-test started below finds the
    // complete settings.
    file.close();
    // mpv plays the second song, kelo-music the first.
    const QString mpvLine = "music: playing vol 35 track: " + fixture->songs().at(1).title;
    const QString keloLine = QStringLiteral("music: playing vol %1 track: ").arg(keloVolume) +
                             fixture->songs().at(0).title;
    // An empty KELO_PLAYER counts as none, so that row expects the stored choice, mpv, just as the
    // first does.
    const struct {
        const char* name;
        QList<std::pair<QString, QString>> environment;
        QStringList lines;
    } cases[] = {
        {"the stored choice", {}, {fullLibrary, mpvLine}},
        {"KELO_PLAYER=kelo", {{"KELO_PLAYER", "kelo"}}, {fullLibrary, keloLine}},
        {"KELO_PLAYER=mpv", {{"KELO_PLAYER", "mpv"}}, {fullLibrary, mpvLine}},
        {"an empty KELO_PLAYER", {{"KELO_PLAYER", ""}}, {fullLibrary, mpvLine}},
    };
    for (const auto& c : cases) {
        // The variable is removed before a row adds its own value, so one set for the whole test
        // run cannot decide the first row.
        const SelfTestRun run = selfTest({"KELO_PLAYER"}, c.environment);
        EXPECT_EQ(run.exitCode, 0) << c.name;
        EXPECT_EQ(run.lines, c.lines) << c.name << ": " << run.lines.join(" / ").toStdString();
        EXPECT_EQ(run.stderrText, "") << c.name;
    }

    mpv.terminate();
    ASSERT_TRUE(mpv.waitForFinished(10000));
    // The end of the process and its disappearance from the bus are separate events, and the next
    // run depends on the second.
    ASSERT_TRUE(spinUntil([&] { return mpvStatus().isEmpty(); }, std::chrono::seconds(10)));
    const SelfTestRun gone = selfTest({"KELO_PLAYER"});
    // kelo-music is still there to be asked, so the missing music line shows that it does not step
    // in for the chosen player.
    EXPECT_EQ(gone.lines, QStringList{fullLibrary});
    // The test's choice goes; the settings file was only read.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), R"({"player": "mpv", "accent": "blue"})");
    file.close();
    // A choice left behind would make the self-test ask for mpv in later tests, which expect
    // kelo-music to be named.
    file.remove();
}

TEST_F(SelfTest, APlayerThatStopsAnsweringEndsAfterTheLibraryLine) {
    startPlayer();
    // The pid is read while the player still answers. Once stopped, the process keeps its
    // connection and its name on the bus, so the self-test meets a player that is present but
    // silent, not one that is missing. It is continued before the checks, so that a failed one
    // cannot leave it frozen.
    const uint pid = playerPid();
    ::kill(pid_t(pid), SIGSTOP);
    const SelfTestRun run = selfTest();
    ::kill(pid_t(pid), SIGCONT);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines, QStringList{fullLibrary});
    // The time is taken from before the program starts, so the bound covers the whole run,
    // including the wait for the silent player.
    EXPECT_LT(run.milliseconds, 15000);
    ASSERT_EQ(run.errors.size(), 1) << run.errors.join('\n').toStdString();
    EXPECT_TRUE(run.errors[0].startsWith(
        "kelo: no music line: org.mpris.MediaPlayer2.kelo did not answer in time"))
        << run.errors[0].toStdString();
}

TEST_F(SelfTest, ABusThatStopsAnsweringEndsAfterTheLibraryLine) {
    // Frozen before the self-test connects, and frozen while kelo-music plays on it.
    for (const bool withPlayer : {false, true}) {
        SCOPED_TRACE(withPlayer ? "with kelo-music playing" : "before anyone connects");
        // Each round gets a bus of its own, because freezing the shared one would also block the
        // calls that this test program makes on it.
        PrivateBus bus;
        ASSERT_TRUE(bus.ok());
        const QString player = QStringLiteral("org.mpris.MediaPlayer2.kelo");
        QProcess music;
        if (withPlayer) {
            // The address is set for this child only, so this second kelo-music joins the private
            // bus, whatever happens on the shared one.
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
            music.setProcessEnvironment(environment);
            music.start(qEnvironmentVariable("KELO_MUSIC_BIN"), {});
            // The name has to be on the bus before the freeze, or this round would be no different
            // from the one without a player.
            ASSERT_TRUE(
                spinUntil([&] { return bus.ownerPid(player) != 0; }, std::chrono::seconds(10)));
        }
        bus.freeze();
        const SelfTestRun run =
            selfTest({}, {{QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address()}});
        // Thawed before the checks and before kelo-music is asked to end, so that it does not have
        // to shut down against a silent bus.
        bus.thaw();
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.lines, QStringList{fullLibrary});
        if (withPlayer) {
            music.terminate();
            // A player that ignores the request for ten seconds is killed, and the last wait makes
            // sure that it has ended before the bus goes at the end of the round.
            if (!music.waitForFinished(10000)) music.kill();
            music.waitForFinished();
        }
    }
}

} // namespace
} // namespace kelo::testing
