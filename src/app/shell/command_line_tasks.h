#pragma once

#include "app/common/clock.h"
#include "app/shell/command_line.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

namespace kelo {

class AppSettings;
class KeloController;
class LibraryStore;
class MusicOperations;
class PlayerModel;

// The tasks the command line asks for: the music self-test, the snapshot of a screen, and the
// navigation of an interactive run started unlocked. They run as tasks on the UI thread; the
// headless ones end the process. UI thread only.
namespace CommandLineTasks {

// What the tasks reach beyond the four long-lived objects; the defaults are the process's own.
struct Environment {
    CommandLine commandLine;
    MusicOperations& music;
    Clock& clock;
    // Writes one line to standard output.
    std::function<void(const QString& line)> print;
    // Ends the process with an exit status.
    std::function<void(int status)> exit;
    // Draws the device at 2 pixels per point; a null image when it cannot.
    std::function<QImage(KeloController&, AppSettings&)> render;
    // Writes one line to standard error; stderr itself when absent.
    std::function<void(const QString& line)> warn = {};

    // The process's arguments, MusicBridge::shared(), the system clock, stdout,
    // QCoreApplication::exit, the device's own drawing and stderr.
    static Environment process();
};

// Starts the tasks that the command line asks for, and returns at once: whether a task that ends
// the process was started.
bool runIfRequested(KeloController& controller, LibraryStore& library, PlayerModel& player,
                    AppSettings& settings);
bool runIfRequested(KeloController& controller, LibraryStore& library, PlayerModel& player,
                    AppSettings& settings, const Environment& environment);

// Applies "--nav" steps through the controller; unknown steps do nothing.
void applyNavigation(KeloController& controller, const QStringList& steps);

// The checks of a library wait for navigation and snapshots, and for the self-test.
inline constexpr int navigationChecks = 80;
inline constexpr int selfTestChecks = 60;

} // namespace CommandLineTasks
} // namespace kelo
