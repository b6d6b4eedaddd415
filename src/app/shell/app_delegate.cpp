#include "app/shell/app_delegate.h"

#include "app/bridge/music_bridge.h"
#include "app/bridge/player_selection.h"
#include "app/controller/kelo_controller.h"
#include "app/desktop/desktop_shell.h"
#include "app/feedback/feedback.h"
#include "app/library/library_store.h"
#include "app/player/player_model.h"
#include "app/settings/app_settings.h"
#include "app/shell/command_line_tasks.h"
#include "app/shell/library_activation.h"
#include "app/shell/one_device.h"
#include "app/views/window/kelo_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>

namespace kelo {

AppDelegate::AppDelegate(CommandLine commandLine, QObject* parent)
    : QObject(parent), commandLine_(std::move(commandLine)), settings_(AppSettings::shared()) {}

// Defined here because the header only forward-declares the owned types, and unique_ptr needs them
// complete to delete them. Members go in reverse order: desktop shell, window, controller, player,
// library.
AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching() {
    const bool interactive = commandLine_.isInteractive();
    if (interactive) {
        // A second device hands over to the first and ends; headless runs never do.
        oneDevice_ = std::make_unique<OneDevice>();
        switch (oneDevice_->claim()) {
        case OneDevice::Claim::handedOver:
            QCoreApplication::exit(0);
            return;
        case OneDevice::Claim::noAnswer:
            std::fprintf(stderr, "kelo: Kelo HD runs already but did not come forward: %s\n",
                         qPrintable(oneDevice_->error()));
            QCoreApplication::exit(1);
            return;
        case OneDevice::Claim::first:
        case OneDevice::Claim::alone:
            break;
        }
    }
    // The screens a headless run steps through make no sound.
    if (!interactive) Feedback::shared().keepQuiet();

    library_ = std::make_unique<LibraryStore>();
    LibraryStore* library = library_.get();
    player_ =
        std::make_unique<PlayerModel>([library](const QString& id) { return library->artwork(id); },
                                      MusicBridge::shared(), Clock::system());
    controller_ = std::make_unique<KeloController>(*library_, *player_);
    // The player chosen in the menu, unless KELO_PLAYER names another for this run; headless runs
    // use it too, so the self-test reports the player the device drives.
    const PlayerSelection selection =
        selectPlayer(qEnvironmentVariable("KELO_PLAYER"), settings_.player());
    if (!selection.warning.isEmpty())
        std::fprintf(stderr, "%s\n", selection.warning.toLocal8Bit().constData());
    player_->usePlayer(selection.player);
    library_->load(true);

    if (interactive) {
        if (!buildWindow()) {
            QCoreApplication::exit(1);
            return;
        }
        desktop_ =
            std::make_unique<DesktopShell>(*window_, *controller_, selection.fromEnvironment);
        player_->start();
        // A later kelo is a later activation of this one.
        oneDevice_->onActivate([this] {
            bringForward();
            library_->load(false);
        });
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

void AppDelegate::bringForward() {
    if (window_->windowStates().testFlag(Qt::WindowMinimized) || !window_->isVisible())
        window_->showNormal();
    window_->raise();
    window_->requestActivate();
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
