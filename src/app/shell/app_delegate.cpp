#include "app/shell/app_delegate.h"

#include "app/bridge/music_bridge.h"
#include "app/controller/kelo_controller.h"
#include "app/desktop/desktop_shell.h"
#include "app/library/library_store.h"
#include "app/player/player_model.h"
#include "app/settings/app_settings.h"
#include "app/shell/command_line_tasks.h"
#include "app/shell/library_activation.h"
#include "app/views/window/kelo_window.h"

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
        if (!buildWindow()) {
            QCoreApplication::exit(1);
            return;
        }
        desktop_ = std::make_unique<DesktopShell>(*window_, *controller_);
        player_->start();
    }

    // A self-test runs as a core application, which is never activated.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        loadLibraryOnActivation(*gui, *library_, this);

    if (!CommandLineTasks::runIfRequested(*controller_, *library_, *player_, settings_) &&
        !interactive) {
        // "--snapshot" without a path: a headless run that nothing would end.
        std::fputs("kelo: --snapshot needs the path of the PNG file to write\n", stderr);
        QCoreApplication::exit(2);
    }
}

bool AppDelegate::buildWindow() {
    window_ = std::make_unique<KeloWindow>(*controller_);
    if (!window_->isReady()) {
        std::fprintf(stderr, "kelo: the device's views did not load: %s\n",
                     qPrintable(window_->errors()));
        return false;
    }
    window_->applyScale(settings_.scale());
    window_->showCentred();
    return true;
}

} // namespace kelo
