#pragma once

#include "app/views/device/appearance_adapter.h"
#include "app/views/device/navigation_adapter.h"
#include "app/views/device/player_adapter.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kelo {

class KeloController;

// The one object the device's views are given: the controller's navigation, the settings'
// colours, the player and the library store, each as a QML-facing adapter. UI thread only.
class Device : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the window or the snapshot")
    Q_PROPERTY(kelo::Navigation* nav READ nav CONSTANT)
    Q_PROPERTY(kelo::Appearance* look READ look CONSTANT)
    Q_PROPERTY(kelo::PlayerView* player READ player CONSTANT)
    // The library store, for artwork squares.
    Q_PROPERTY(QObject* library READ library CONSTANT)
    // True in the window, false when the device is drawn into an image.
    Q_PROPERTY(bool interactive READ interactive CONSTANT)

public:
    Device(KeloController& controller, bool interactive, QObject* parent = nullptr);
    ~Device() override;

    Navigation* nav() const { return nav_; }
    Appearance* look() const { return look_; }
    PlayerView* player() const { return player_; }
    QObject* library() const;
    bool interactive() const { return interactive_; }
    KeloController& controller() const { return controller_; }

private:
    KeloController& controller_;
    bool interactive_;
    Navigation* nav_;
    Appearance* look_;
    PlayerView* player_;
};

} // namespace kelo
