#pragma once

#include "app/desktop/menu_layout.h"

#include <QHash>
#include <QKeyCombination>
#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace kelo {

// The device's menu tree as one QMenu: the four menus as its submenus, each action running its
// entry's command through `perform`. Check marks are set from `checkState` each time a menu is
// about to show. Key equivalents are shown beside the titles; DeviceKeys makes them work. UI
// thread only; needs a QApplication.
class DeviceMenu {
public:
    using Perform = std::function<void(MenuCommand, const QVariant&)>;
    using CheckState = std::function<MenuCheckState()>;

    DeviceMenu(Perform perform, CheckState checkState);
    ~DeviceMenu();
    DeviceMenu(const DeviceMenu&) = delete;
    DeviceMenu& operator=(const DeviceMenu&) = delete;

    QMenu& menu() const { return *root_; }
    // The action that `key` is the key equivalent of; null when none is.
    QAction* actionForKey(QKeyCombination key) const;

private:
    void fill(QMenu& menu, const std::vector<MenuEntry>& entries);
    void updateChecks(QMenu& menu) const;

    Perform perform_;
    CheckState checkState_;
    std::unique_ptr<QMenu> root_;
    QHash<QAction*, const MenuEntry*> entries_;
    QHash<QKeyCombination, QAction*> keys_;
};

} // namespace kelo
