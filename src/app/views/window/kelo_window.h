#pragma once

#include "app/views/painting/scaled_window.h"
#include "app/views/window/device_scene.h"

namespace kelo {

class KeloController;

// The device's window: frameless and translucent, titled "Kelo HD", exactly the device's size at
// the chosen scale, which only the size presets change. UI thread only.
class KeloWindow : public ScaledWindow {
    Q_OBJECT

public:
    explicit KeloWindow(KeloController& controller);
    ~KeloWindow() override;

    // Whether the device's views loaded; errors() says why not.
    bool isReady() const { return root_ != nullptr; }
    const QString& errors() const { return scene_.errors(); }

    // Sizes the window for `scale`, keeping its top-left corner.
    void applyScale(double scale);
    // Centres the window on its screen, shows it and gives it the focus.
    void showCentred();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;

private:
    void updateMask();

    DeviceScene scene_;
    QQuickItem* root_ = nullptr;
};

} // namespace kelo
