#pragma once

#include "app/views/device_scene.h"

#include <QQuickWindow>

namespace kelo {

class KeloController;

// The device's window: frameless and translucent, titled "Kelo HD", exactly the device's size at
// the chosen scale, which only the size presets change. UI thread only.
class KeloWindow : public QQuickWindow {
    Q_OBJECT
    // The scale at which the device fills the window.
    Q_PROPERTY(double deviceScale READ deviceScale NOTIFY deviceScaleChanged)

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
    double deviceScale() const { return deviceScale_; }

signals:
    void deviceScaleChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;

private:
    void updateMask();

    DeviceScene scene_;
    QQuickItem* root_ = nullptr;
    double deviceScale_ = 1.0;
};

} // namespace kelo
