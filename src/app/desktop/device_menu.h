#pragma once

#include "app/desktop/menu_layout.h"

#include <QFuture>
#include <QHash>
#include <QKeyCombination>
#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace kelo {

// The device's menu tree as one QMenu: the four menus as its submenus, each action running its
// entry's command through `perform`. Check marks are set from `checkState` each time a menu is
// about to show. Key equivalents are shown beside the titles; DeviceKeys makes them work. The
// players' submenu shows what `players` knows at once each time it opens, and what it finds on
// the bus as soon as it has looked. UI thread only; needs a QApplication.
class DeviceMenu {
public:
    using Perform = std::function<void(MenuCommand, const QVariant&)>;
    using CheckState = std::function<MenuCheckState()>;
    // The entries of the players' submenu, titles in the user's language.
    struct PlayerSource {
        // What to show at once.
        std::function<std::vector<MenuEntry>()> known;
        // What to show once the bus has been asked.
        std::function<QFuture<std::vector<MenuEntry>>()> find;
    };

    DeviceMenu(Perform perform, CheckState checkState, PlayerSource players = {});
    ~DeviceMenu();
    DeviceMenu(const DeviceMenu&) = delete;
    DeviceMenu& operator=(const DeviceMenu&) = delete;

    QMenu& menu() const { return *root_; }
    // The action that `key` is the key equivalent of; null when none is.
    QAction* actionForKey(QKeyCombination key) const;

    // The players' submenu; null when the tree has none.
    QMenu* playerMenu() const { return playerMenu_; }

private:
    void fill(QMenu& menu, const std::vector<MenuEntry>& entries, bool translate = true);
    void updateChecks(QMenu& menu) const;
    void openPlayers();
    void showPlayers(std::vector<MenuEntry> entries);

    Perform perform_;
    CheckState checkState_;
    PlayerSource players_;
    QMenu* playerMenu_ = nullptr;
    // The entries the players' submenu shows; its actions point into them.
    std::vector<MenuEntry> playerEntries_;
    // Counts the looks at the bus, so that only the latest one's answer is shown.
    int playerSearch_ = 0;
    std::unique_ptr<QMenu> root_;
    QHash<QAction*, const MenuEntry*> entries_;
    QHash<QKeyCombination, QAction*> keys_;
};

} // namespace kelo
