/*
 * Turns menu commands into calls on the window, the controller, the player and the settings.
 * perform() is the entry for them: a command that carries a value checks the value's type first
 * and does nothing when it does not fit. checkState() reads the same objects back, so the menu's
 * marks come from their current state and not from a copy kept here. The about panel is made on
 * demand and reused while it is open.
 */
#include "app/desktop/desktop_actions.h"

#include "app/controller/kelo_controller.h"
#include "app/desktop/about_text.h"
#include "app/feedback/navigation_feedback.h"
#include "app/player/player_model.h"
#include "app/settings/app_settings.h"
#include "app/views/window/kelo_window.h"
#include "platform/music_app/music_application.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>

namespace kelo {
namespace {

// Passed to adjustVolume() as 6 for up and -6 for down.
constexpr int volumeStep = 6;

} // namespace

DesktopActions::DesktopActions(KeloWindow& window, KeloController& controller,
                               NavigationFeedback& feedback, bool playerFromEnvironment)
    : window_(window), controller_(controller), feedback_(feedback),
      playerFromEnvironment_(playerFromEnvironment) {}

DesktopActions::~DesktopActions() {
    // The panel has no parent to delete it, so one that is still open goes here; deleting null
    // does nothing.
    delete about_.data();
}

void DesktopActions::perform(MenuCommand command, const QVariant& value) {
    PlayerModel& player = controller_.player();
    AppSettings& settings = controller_.settings();
    switch (command) {
    case MenuCommand::none:
        return;
    case MenuCommand::about:
        showAbout();
        return;
    // When the environment chose the player, the menu's choice is neither used nor stored.
    case MenuCommand::choosePlayer:
        // Stored as every setting is, and used at once: the next poll reads the new player.
        if (playerFromEnvironment_ || value.typeId() != QMetaType::QString ||
            !music_app::MusicApplication::isPlayerName(value.toString()))
            return;
        settings.setPlayer(value.toString());
        player.usePlayer(value.toString());
        return;
    case MenuCommand::hide:
    case MenuCommand::minimize:
        window_.showMinimized();
        return;
    case MenuCommand::quit:
        QCoreApplication::quit();
        return;
    case MenuCommand::close:
        window_.close();
        return;
    case MenuCommand::playPause:
        player.playPause();
        return;
    case MenuCommand::nextSong:
        player.next();
        return;
    case MenuCommand::previousSong:
        player.previous();
        return;
    case MenuCommand::volumeUp:
        player.adjustVolume(volumeStep);
        return;
    case MenuCommand::volumeDown:
        player.adjustVolume(-volumeStep);
        return;
    case MenuCommand::goBack:
        controller_.back();
        return;
    case MenuCommand::goHome:
        controller_.home();
        return;
    case MenuCommand::tabLeft:
        controller_.movePivot(-1);
        return;
    case MenuCommand::tabRight:
        controller_.movePivot(1);
        return;
    case MenuCommand::lock:
        // The stack is cut back to its root first, so a later unlock finds the home screen; home()
        // makes no click.
        controller_.home();
        controller_.setLocked(true);
        return;
    case MenuCommand::unlock:
        // Without this check an unlock command on an unlocked device would still click, since
        // setLocked() notices the equal value only afterwards.
        if (!controller_.locked()) return;
        feedback_.click();
        controller_.setLocked(false);
        return;
    case MenuCommand::setShell:
        if (value.typeId() != QMetaType::QString) return;
        if (const auto shell = shellFromRawValue(value.toString())) settings.setShell(*shell);
        return;
    case MenuCommand::setAccent:
        if (value.typeId() != QMetaType::QString) return;
        if (const auto accent = accentFromRawValue(value.toString())) settings.setAccent(*accent);
        return;
    case MenuCommand::setSize:
        if (value.typeId() != QMetaType::Double) return;
        settings.setScale(value.toDouble());
        // The scale is read back, so the window gets what the settings now report and not the
        // menu's raw value.
        window_.applyScale(settings.scale());
        return;
    case MenuCommand::toggleOnTop:
        window_.setFlag(Qt::WindowStaysOnTopHint, !onTop());
        return;
    }
}

bool DesktopActions::onTop() const {
    return window_.flags().testFlag(Qt::WindowStaysOnTopHint);
}

MenuCheckState DesktopActions::checkState() const {
    const AppSettings& settings = controller_.settings();
    return {onTop(), settings.shell(), settings.accent(), settings.scale(),
            controller_.player().player()};
}

void DesktopActions::showAbout() {
    if (!about_) {
        about_ = new QMessageBox(QMessageBox::NoIcon, aboutTitle(), aboutText(), QMessageBox::Ok);
        about_->setAttribute(Qt::WA_DeleteOnClose);
        about_->setIconPixmap(QGuiApplication::windowIcon().pixmap(64, 64));
    }
    // show() does not block, so the command returns while the panel is open; the two calls after
    // it bring an already open panel to the front.
    about_->show();
    about_->raise();
    about_->activateWindow();
}

} // namespace kelo
