#pragma once

#include "app/shell/command_line.h"

#include <QObject>
#include <memory>

namespace kelo {

class AppSettings;
class DesktopShell;
class KeloController;
class KeloWindow;
class LibraryStore;
class OneDevice;
class PlayerModel;

// The composition root: creates the long-lived objects once, in their fixed order, starts the
// library reading and hands over to the command-line tasks. Lives as long as the process.
// UI thread only.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    // Touches the shared settings, so they are read before launching finishes.
    explicit AppDelegate(CommandLine commandLine, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The start-up sequence; call once the application object exists.
    void applicationDidFinishLaunching();

    // The device window of an interactive run; null before and in headless runs.
    KeloWindow* window() const { return window_.get(); }

private:
    // Creates, sizes and shows the device window; false when its views cannot load.
    bool buildWindow();
    // Brings the device window forward: shown again if it was hidden, raised and activated.
    void bringForward();

    CommandLine commandLine_;
    AppSettings& settings_;
    std::unique_ptr<LibraryStore> library_;
    std::unique_ptr<PlayerModel> player_;
    std::unique_ptr<KeloController> controller_;
    std::unique_ptr<KeloWindow> window_;
    // The menu tree, its key equivalents and the swipe monitor on the window.
    std::unique_ptr<DesktopShell> desktop_;
    // The session's one device: this one, unless another ran first.
    std::unique_ptr<OneDevice> oneDevice_;
};

} // namespace kelo
