/*
 * Carries out what the command line asks for: a self-test report, a snapshot written as PNG, or
 * navigation steps in an unlocked window. runIfRequested() sets the state and starts the tasks;
 * each waits for the library and goes on in callbacks, so the event loop has to run. Output, exit
 * status, time, music and drawing go through the Environment, which lets a caller replace them.
 * The callbacks hold the controller, library and settings by reference, so these must outlive the
 * tasks.
 */
#include "app/shell/command_line_tasks.h"

#include "app/bridge/music_bridge.h"
#include "app/common/when_finished.h"
#include "app/controller/kelo_controller.h"
#include "app/library/library_store.h"
#include "app/player/player_model.h"
#include "app/settings/app_settings.h"
#include "app/shell/library_wait.h"
#include "app/shell/navigation_steps.h"
#include "app/shell/self_test_report.h"
#include "app/views/window/device_snapshot.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSaveFile>
#include <algorithm>
#include <cstdio>

namespace kelo::CommandLineTasks {
namespace {

// Runs from the last navigation step to the drawing, not from the start of the program, so a slow
// library does not use it up.
constexpr auto snapshotSettle = std::chrono::milliseconds(900);

void warn(const CommandLineTasks::Environment& environment, const QString& line) {
    // A handler in the environment replaces stderr altogether; the line is not written twice.
    if (environment.warn) return environment.warn(line);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

void waitThen(LibraryStore& library, int checks, const Environment& environment,
              KeloController& context, std::function<void()> then) {
    // The lambda asks the library anew on each check and holds it by reference, so the library
    // must live until the wait is over. The controller is the context object.
    waitForLibrary([&library] { return library.status().isLoading(); }, checks, environment.clock,
                   &context, std::move(then), &library, &LibraryStore::statusChanged);
}

void runSelfTest(KeloController& controller, LibraryStore& library,
                 const Environment& environment) {
    // The environment is captured by value here and in the callbacks below: the short
    // runIfRequested() passes a temporary, which is gone by the time they run.
    waitThen(
        library, selfTestChecks, environment, controller, [&controller, &library, environment] {
            // Printed before the player is asked, so the library's part appears even when the
            // music part fails.
            environment.print(libraryReport(library.status(), *library.catalog()));
            whenFinished(environment.music.snapshot(), &controller,
                         [environment](const std::optional<MusicResult<PlaybackSnapshot>>& result) {
                             // Two failures are told apart: an empty result means that no answer
                             // came at all and is reported without an error, while a result that
                             // is not ok() passes its error on.
                             if (result && result->ok())
                                 environment.print(musicReport(result->value()));
                             else
                                 warn(environment,
                                      musicFailureReport(QStringLiteral("org.mpris.MediaPlayer2.") +
                                                             environment.music.player(),
                                                         result ? std::optional(result->error())
                                                                : std::nullopt));
                             // The status is 0 also when the player failed: the self-test reports
                             // what it finds and does not judge it.
                             environment.exit(0);
                         });
        });
}

void runSnapshot(KeloController& controller, LibraryStore& library, AppSettings& settings,
                 const Environment& environment, const QString& path) {
    waitThen(library, navigationChecks, environment, controller,
             [&controller, &settings, environment, path] {
                 // Must follow the wait: "album" and "artist" open the first entry of the library
                 // and do nothing while it is empty.
                 applyNavigation(controller, environment.commandLine.navigationSteps());
                 environment.clock.after(
                     snapshotSettle, &controller, [&controller, &settings, environment, path] {
                         const QImage image = environment.render
                                                  ? environment.render(controller, settings)
                                                  : QImage();
                         // Encoded in memory first, so a failed drawing or encoding is known
                         // before the target is touched. A missing render function, a null image
                         // and a failed save that wrote no bytes all leave this empty and end as
                         // "render failed" with status 1.
                         QByteArray png;
                         if (!image.isNull()) {
                             QBuffer buffer(&png);
                             buffer.open(QIODevice::WriteOnly);
                             image.save(&buffer, "PNG");
                         }
                         if (png.isEmpty()) {
                             environment.print(QStringLiteral("render failed"));
                             environment.exit(1);
                             return;
                         }
                         // Written beside the target and renamed over it, so a failure leaves
                         // whatever was there.
                         QSaveFile file(path);
                         // The order counts: commit() puts the file in place, so it runs only
                         // after write() has taken every byte. A short count or -1 from write()
                         // goes the same way as a failed open, and the file is then dropped
                         // uncommitted.
                         if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() ||
                             !file.commit()) {
                             warn(environment, QStringLiteral("kelo: could not write ") + path +
                                                   QStringLiteral(": ") + file.errorString());
                             environment.exit(1);
                             return;
                         }
                         environment.print(QStringLiteral("wrote ") + path);
                         environment.exit(0);
                     });
             });
}

} // namespace

Environment Environment::process() {
    QStringList arguments = QCoreApplication::arguments();
    // CommandLine's constructor adds a program name itself, so the real one has to go or it would
    // be read as an argument. The check is needed because removeFirst() must not be called on an
    // empty list.
    if (!arguments.isEmpty()) arguments.removeFirst();
    return Environment{
        CommandLine(arguments),
        MusicBridge::shared(),
        Clock::system(),
        [](const QString& line) {
            std::fputs(line.toLocal8Bit().constData(), stdout);
            std::fputc('\n', stdout);
            // Into a pipe or a file stdout is buffered in blocks; flushing hands each line over at
            // once.
            std::fflush(stdout);
        },
        [](int status) { QCoreApplication::exit(status); },
        [](KeloController& controller, AppSettings&) { return renderDeviceSnapshot(controller); },
    };
}

bool runIfRequested(KeloController& controller, LibraryStore& library, PlayerModel& player,
                    AppSettings& settings) {
    return runIfRequested(controller, library, player, settings, Environment::process());
}

bool runIfRequested(KeloController& controller, LibraryStore& library, PlayerModel& player,
                    AppSettings& settings, const Environment& environment) {
    const CommandLine& commandLine = environment.commandLine;
    // Tells the caller whether a task was started that ends the process. The "--unlocked" branch
    // leaves it false, as the window stays open.
    bool ending = false;
    if (commandLine.has(QStringLiteral("--selftest-music"))) {
        runSelfTest(controller, library, environment);
        ending = true;
    }

    // In a headless run "--unlocked" has no effect; there the snapshot takes the steps itself.
    if (commandLine.isInteractive() && commandLine.has(QStringLiteral("--unlocked"))) {
        // Unlocking happens at once, while the steps wait for the library.
        controller.setLocked(false);
        waitThen(library, navigationChecks, environment, controller, [&controller, environment] {
            applyNavigation(controller, environment.commandLine.navigationSteps());
        });
    }

    if (const auto path = commandLine.value(QStringLiteral("--snapshot"))) {
        // An absent option compares unequal to any text, so both a missing and an unknown colour
        // give platinum.
        settings.setShell(commandLine.value(QStringLiteral("--shell")) == QStringLiteral("black")
                              ? Shell::black
                              : Shell::platinum);
        const auto accent = commandLine.value(QStringLiteral("--accent"));
        // Orange stands for two cases: no "--accent" at all, and a name that accentFromRawValue()
        // does not know.
        settings.setAccent(accent ? accentFromRawValue(*accent).value_or(Accent::orange)
                                  : Accent::orange);
        if (commandLine.has(QStringLiteral("--demo-track"))) player.injectDemoTrack();
        // Set in both directions, so the picture does not depend on the state the controller
        // started in.
        controller.setLocked(commandLine.has(QStringLiteral("--locked")));
        runSnapshot(controller, library, settings, environment, *path);
        ending = true;
    }
    return ending;
}

void applyNavigation(KeloController& controller, const QStringList& steps) {
    const QString& tabPrefix = NavigationSteps::tabPrefix();
    // Steps act in the order given on the same controller, so each one starts from the screen the
    // previous one left. A step that matches no branch is passed over.
    for (const QString& step : steps) {
        const auto& screens = NavigationSteps::screenSteps();
        const auto screen =
            std::find_if(screens.begin(), screens.end(),
                         [&step](const auto& entry) { return entry.first == step; });
        // The table of screens is asked first, so a name in it wins over the tab prefix and the
        // two special steps below.
        if (screen != screens.end()) {
            controller.push(screen->second);
        } else if (step.startsWith(tabPrefix)) {
            // What follows the prefix is the tab's raw value; if it names no tab, the current one
            // stays.
            if (const auto tab = musicTabFromRawValue(QStringView(step).mid(tabPrefix.size())))
                controller.setMusicTab(*tab);
        } else if (step == QStringLiteral("album")) {
            if (!controller.albums().empty())
                controller.push(Screen::album(controller.albums().front().key()));
        } else if (step == QStringLiteral("artist")) {
            // The names are std::string in the catalogue, hence the conversion for the screen.
            // Without artists the step is skipped, since front() needs an entry.
            const auto& artists = controller.library().catalog()->artists();
            if (!artists.empty())
                controller.push(Screen::artist(QString::fromStdString(artists.front())));
        }
    }
}

} // namespace kelo::CommandLineTasks
