#pragma once

#include "app/bridge/player_directory.h"
#include "app/common/clock.h"
#include "app/desktop/context_menu_opener.h"
#include "app/desktop/desktop_actions.h"
#include "app/desktop/device_keys.h"
#include "app/desktop/device_menu.h"
#include "app/desktop/swipe_monitor.h"

#include <QObject>

namespace kelo {

class KeloController;
class KeloWindow;
class NavigationFeedback;

// Everything that drives the device from the desktop, attached to its window: the menu tree on a
// right click and the menu key, its key equivalents, the swipe monitor and the size presets.
// `window`, `controller`, `feedback` and `clock` must outlive this object. UI thread only; needs
// a QApplication.
class DesktopShell : public QObject {
    Q_OBJECT

public:
    // On the shared feedback and the system clock. With `playerFromEnvironment`, KELO_PLAYER
    // chose the player: the players' submenu shows it and changes nothing.
    DesktopShell(KeloWindow& window, KeloController& controller, bool playerFromEnvironment,
                 QObject* parent = nullptr);
    DesktopShell(KeloWindow& window, KeloController& controller, NavigationFeedback& feedback,
                 Clock& clock, bool playerFromEnvironment = false, QObject* parent = nullptr);

    DesktopActions& actions() { return actions_; }
    const DeviceMenu& menu() const { return menu_; }

private:
    DeviceMenu::PlayerSource playerSource(KeloController& controller);

    // The players the last look at the bus found.
    QList<FoundPlayer> foundPlayers_;
    DesktopActions actions_;
    DeviceMenu menu_;
    DeviceKeys keys_;
    ContextMenuOpener opener_;
    SwipeMonitor swipes_;
};

} // namespace kelo
