#include "app/shell/app_delegate.h"

#include "app/bridge/music_bridge.h"
#include "app/controller/kelo_controller.h"
#include "app/library/library_store.h"
#include "app/player/player_model.h"
#include "app/settings/app_settings.h"
#include "app/shell/command_line_tasks.h"
#include "app/shell/library_activation.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>

namespace kelo {

AppDelegate::AppDelegate(CommandLine commandLine, QObject* parent)
    : QObject(parent), commandLine_(std::move(commandLine)), settings_(AppSettings::shared()) {}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching() {
    const bool interactive = commandLine_.isInteractive();

    library_ = std::make_unique<LibraryStore>();
    LibraryStore* library = library_.get();
    player_ =
        std::make_unique<PlayerModel>([library](const QString& id) { return library->artwork(id); },
                                      MusicBridge::shared(), Clock::system());
    controller_ = std::make_unique<KeloController>(*library_, *player_);
    library_->load(true);

    if (interactive) {
        // The window with its shadow refresh on shell changes, the menu, the polling and the
        // swipe monitor come with the device's views.
        std::fputs("kelo: the device window is not built yet; "
                   "kelo --selftest-music checks the library and the player\n",
                   stderr);
        QCoreApplication::exit(1);
        return;
    }

    loadLibraryOnActivation(*qGuiApp, *library_, this);

    if (!CommandLineTasks::runIfRequested(*controller_, *library_, *player_, settings_)) {
        // "--snapshot" without a path: a headless run that nothing would end.
        std::fputs("kelo: --snapshot needs the path of the PNG file to write\n", stderr);
        QCoreApplication::exit(2);
    }
}

} // namespace kelo
