#pragma once

#include "app/desktop/menu_layout.h"

#include <QPointer>
#include <QVariant>

class QMessageBox;

namespace kelo {

class KeloController;
class KeloWindow;
class NavigationFeedback;

// What the menu items and their key equivalents do to the device window, the controller, its
// player and its settings. The window and the other neighbours must outlive this object. UI
// thread only.
class DesktopActions {
public:
    // With `playerFromEnvironment`, KELO_PLAYER chose the player and the menu cannot change it.
    DesktopActions(KeloWindow& window, KeloController& controller, NavigationFeedback& feedback,
                   bool playerFromEnvironment = false);
    ~DesktopActions();

    // Carries out `command`; `value` is the item's choice (a raw value text, a factor or a
    // player's name), and a value of the wrong kind does nothing.
    void perform(MenuCommand command, const QVariant& value = {});

    // Whether the window asks to stay above others.
    bool onTop() const;
    bool playerFromEnvironment() const { return playerFromEnvironment_; }
    // The state the menu's check marks follow.
    MenuCheckState checkState() const;

private:
    void showAbout();

    KeloWindow& window_;
    KeloController& controller_;
    NavigationFeedback& feedback_;
    bool playerFromEnvironment_;
    QPointer<QMessageBox> about_;
};

} // namespace kelo
