#pragma once

#include "app/desktop/menu_layout.h"

#include <QPointer>
#include <QUrl>
#include <QVariant>

class QMessageBox;

namespace kelo {

class KeloController;
class KeloWindow;
class NavigationFeedback;

// The link that the automation item asks the desktop to open.
QUrl automationSettingsUrl();

// What the menu items and their key equivalents do to the device window, the controller, its
// player and its settings. The window and the other neighbours must outlive this object. UI
// thread only.
class DesktopActions {
public:
    DesktopActions(KeloWindow& window, KeloController& controller, NavigationFeedback& feedback);
    ~DesktopActions();

    // Carries out `command`; `value` is the item's choice (a raw value text or a factor), and a
    // value of the wrong kind does nothing.
    void perform(MenuCommand command, const QVariant& value = {});

    // Whether the window asks to stay above others.
    bool onTop() const;
    // The state the menu's check marks follow.
    MenuCheckState checkState() const;

private:
    void showAbout();

    KeloWindow& window_;
    KeloController& controller_;
    NavigationFeedback& feedback_;
    QPointer<QMessageBox> about_;
};

} // namespace kelo
