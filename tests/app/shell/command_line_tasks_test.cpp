/*
 * Drives the command-line tasks (self-test, snapshot, start-up navigation) from an argument list
 * to printed lines and an exit status that is recorded instead of ending the process. A test calls
 * run(), which hands the tasks the fixture's objects and a recording environment, and advances the
 * manual clock to let waits and pauses pass. Tests that need a finished library call readLibrary()
 * first; otherwise the wait has to run out. `render` has to be set before run(), which passes it
 * on.
 */
#include "app/controller/controller_fixture.h"
#include "app/player/player_fixture.h"
#include "app/shell/command_line_tasks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

using namespace std::chrono_literals;

namespace kelo::testing {
namespace {

// The tasks on a library that stays loading unless a test reads it, with their output and exit
// status recorded.
class Tasks : public ControllerFixture {
protected:
    CommandLineTasks::Environment environment(QStringList arguments) {
        return {CommandLine(std::move(arguments)),
                music,
                clock,
                [this](const QString& line) { printed << line; },
                [this](int status) { exitStatus = status; },
                render,
                [this](const QString& line) { warned << line; }};
    }

    bool run(QStringList arguments) {
        return CommandLineTasks::runIfRequested(controller, library, player, settings,
                                                environment(std::move(arguments)));
    }

    void readLibrary() {
        // The spy is set up before the load so that no status change is missed. A wait that sees
        // no signal for 10 s ends the loop, and the check after it fails.
        QSignalSpy status(&library, &LibraryStore::statusChanged);
        library.load(true);
        while (library.status().isLoading() && status.wait(10000)) {
        }
        ASSERT_FALSE(library.status().isLoading());
    }

    QStringList printed;
    QStringList warned;
    std::optional<int> exitStatus;
    std::function<QImage(KeloController&, AppSettings&)> render;
};

TEST_F(Tasks, SelfTestPrintsBothLinesAndExitsZero) {
    readLibrary();
    music.snapshotResult = snap("paused", song("A"), 64, 3);
    run({"--selftest-music"});
    EXPECT_EQ(printed,
              (QStringList{"library: ready songs: 0 playlists: 0 artists: 0 albums: 0 genres: 0",
                           "music: paused vol 64 track: Title A"}));
    EXPECT_EQ(exitStatus, 0);
    EXPECT_EQ(music.calls, QStringList{"snapshot"});
    EXPECT_TRUE(warned.isEmpty());
}

TEST_F(Tasks, SelfTestWithoutAnAnsweringPlayerPrintsOnlyTheLibrary) {
    readLibrary();
    music.snapshotResult = MusicError{-600, "The player is not running."};
    // The name becomes the last part of the bus name in the warning. A player that does not answer
    // costs the music line but not exit status 0.
    music.playerName = "test";
    run({"--selftest-music"});
    EXPECT_EQ(printed.size(), 1);
    EXPECT_EQ(exitStatus, 0);
    // Why, on standard error.
    EXPECT_EQ(warned, QStringList{"kelo: no music line: org.mpris.MediaPlayer2.test is not "
                                  "running (error -600: The player is not running.)"});
}

TEST_F(Tasks, SelfTestGivesUpOnASlowLibraryAfterFifteenSeconds) {
    run({"--selftest-music"});
    // The library was not read, so the task waits its full 15 s: nothing is out at 14750 ms, and
    // the next 250 ms brings the line, still saying loading.
    clock.advance(14750ms);
    EXPECT_TRUE(printed.isEmpty());
    clock.advance(250ms);
    EXPECT_EQ(printed.value(0),
              "library: loading songs: 0 playlists: 0 artists: 0 albums: 0 genres: 0");
    EXPECT_EQ(exitStatus, 0);
}

TEST_F(Tasks, UnlockedRunNavigatesOnceTheLibraryIsRead) {
    EXPECT_FALSE(run({"--unlocked", "--nav", "music,,tab:songs,now"}));
    EXPECT_FALSE(controller.locked());
    // Unlocking is immediate, while the steps wait for the library. It never finishes here, so
    // they run once the wait is over, within 20 s. The empty piece is skipped, and two of the
    // three steps left open a screen, matching the two clicks.
    EXPECT_EQ(controller.stack().size(), 1);
    clock.advance(20s);
    EXPECT_EQ(controller.stack(),
              (QList<Screen>{Screen::home(), Screen::music(), Screen::nowPlaying()}));
    EXPECT_EQ(controller.musicTab(), MusicTab::songs);
    EXPECT_EQ(feedback.clicks, 2);
    EXPECT_FALSE(exitStatus);
}

TEST_F(Tasks, OptionsWithoutTheirPartnerDoNothing) {
    // Navigation needs --unlocked; the lock, shell and demo options need --snapshot, which itself
    // needs a path. The 30 s step outlasts the library wait, so late effects would show too.
    const QStringList cases[] = {{"--nav", "music"}, {"--locked"},   {"--shell", "black"},
                                 {"--demo-track"},   {"--snapshot"}, {"--bogus", "--unknown"}};
    for (const QStringList& arguments : cases) {
        EXPECT_FALSE(run(arguments));
        clock.advance(30s);
        EXPECT_TRUE(controller.locked()) << arguments.join(' ').toStdString();
        EXPECT_EQ(controller.stack().size(), 1) << arguments.join(' ').toStdString();
        EXPECT_EQ(player.state(), PlaybackState::off);
        EXPECT_TRUE(printed.isEmpty());
        EXPECT_FALSE(exitStatus);
    }
}

TEST_F(Tasks, NavigationStepsGoThroughTheController) {
    struct Case {
        QStringList steps;
        QList<Screen> expected;
        MusicTab tab;
    };
    // Step names are matched with their capitals: "tab:Songs", an empty tab and "Music" do
    // nothing. A repeated "radio" opens one screen, and "home" drops what was opened before it.
    const Case cases[] = {
        {{"music", "tab:songs"}, {Screen::home(), Screen::music()}, MusicTab::songs},
        {{"music", "tab:Songs", "tab:"}, {Screen::home(), Screen::music()}, MusicTab::albums},
        {{"more", "settings", "about", "clock"},
         {Screen::home(), Screen::more(), Screen::settings(), Screen::about(), Screen::clock()},
         MusicTab::albums},
        {{"videos", "radio", "radio"},
         {Screen::home(), Screen::empty("videos"), Screen::empty("radio")},
         MusicTab::albums},
        {{"album", "artist", "home", "Music"}, {Screen::home()}, MusicTab::albums},
    };
    for (const Case& c : cases) {
        controller.home();
        controller.setMusicTab(MusicTab::albums);
        CommandLineTasks::applyNavigation(controller, c.steps);
        EXPECT_EQ(controller.stack(), c.expected) << c.steps.join(',').toStdString();
        EXPECT_EQ(controller.musicTab(), c.tab) << c.steps.join(',').toStdString();
    }
}

TEST_F(Tasks, SnapshotStoresItsChoicesAndFailsWithoutARenderer) {
    // With no --shell given the snapshot goes back to platinum, so the shell starts as black to
    // make that visible.
    settings.setShell(Shell::black);
    EXPECT_TRUE(run(
        {"--snapshot", dir.filePath("out.png"), "--accent", "blue", "--locked", "--demo-track"}));
    EXPECT_EQ(settings.shell(), Shell::platinum);
    EXPECT_EQ(settings.accent(), Accent::blue);
    EXPECT_EQ(DefaultsStore(store.path()).value("accent").toString(), "blue");
    EXPECT_TRUE(controller.locked());
    EXPECT_EQ(player.track()->title, "Paper Comet");
    // 21 s covers the full wait for the unread library and the 900 ms pause before rendering. No
    // `render` was set, so the task fails without making a file.
    clock.advance(21s);
    EXPECT_EQ(printed, QStringList{"render failed"});
    EXPECT_EQ(exitStatus, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("out.png")));
}

TEST_F(Tasks, SnapshotWritesThePngItRenders) {
    render = [](KeloController& c, AppSettings& s) {
        QImage image(600, 1180, QImage::Format_ARGB32);
        // Black comes out only if the controller is unlocked and the shell is black at render
        // time, so the pixel checked below proves both were applied first.
        image.fill(c.locked() || s.shell() != Shell::black ? Qt::white : Qt::black);
        return image;
    };
    readLibrary();
    const QString path = dir.filePath("out.png");
    run({"--snapshot", path, "--shell", "black", "--accent", "nope", "--nav", "music"});
    EXPECT_EQ(settings.shell(), Shell::black);
    EXPECT_EQ(settings.accent(), Accent::orange);
    EXPECT_FALSE(controller.locked());
    // The library is read, so only the 900 ms pause is left. The step has already run by then, so
    // the music screen is on top well before it is rendered.
    clock.advance(899ms);
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(controller.top(), Screen::music());
    clock.advance(1ms);
    EXPECT_EQ(printed, QStringList{"wrote " + path});
    EXPECT_EQ(exitStatus, 0);
    const QImage written(path);
    EXPECT_EQ(written.size(), QSize(600, 1180));
    EXPECT_EQ(written.pixelColor(10, 10), QColor(Qt::black));
}

TEST_F(Tasks, SnapshotToAPathThatCannotBeWrittenSaysWhyOnStderr) {
    render = [](KeloController&, AppSettings&) {
        QImage image(600, 1180, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    };
    readLibrary();
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    // One path has no parent folder, the other is a folder itself. The records are cleared for
    // each, since they add up over runs.
    for (const QString& path : {dir.filePath("missing/out.png"), dir.filePath("folder")}) {
        printed.clear();
        warned.clear();
        exitStatus.reset();
        run({"--snapshot", path});
        clock.advance(1s);
        EXPECT_TRUE(printed.isEmpty()) << path.toStdString();
        ASSERT_EQ(warned.size(), 1) << path.toStdString();
        EXPECT_TRUE(warned[0].startsWith("kelo: could not write " + path + ": "))
            << warned[0].toStdString();
        EXPECT_GT(warned[0].size(), ("kelo: could not write " + path + ": ").size());
        EXPECT_EQ(exitStatus, 1);
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("folder")).isDir());
}

} // namespace
} // namespace kelo::testing
