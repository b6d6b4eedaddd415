#pragma once

#include "app/views/painting/scaled_window.h"
#include "app/views/window/device_scene.h"

#include <QMargins>
#include <QRect>
#include <QRegion>

namespace kelo {

class KeloController;

// The device's window: frameless and translucent, titled "Kelo HD", the device's size at the
// chosen scale, which only the size presets change. Where a compositor shows its transparency
// (X11 with a compositing manager, every Wayland session) the window grows by a margin holding
// the device's shadow, declared to the desktop as the window's frame and left out of its input, so
// that the desktop places the device by its body and clicks on the shadow reach the window below.
// Without one the window is shaped to the body, without a shadow. UI thread only.
class KeloWindow : public ScaledWindow {
    Q_OBJECT

public:
    explicit KeloWindow(KeloController& controller);
    ~KeloWindow() override;

    // Whether the device's views loaded; errors() says why not.
    bool isReady() const { return root_ != nullptr; }
    const QString& errors() const { return scene_.errors(); }

    // Sizes the window for `scale`, keeping the device's top-left corner where the screen's work
    // area holds the device, else moving it the least that makes it fit.
    void applyScale(double scale);
    // Centres the device on its screen, shows the window and gives it the focus.
    void showCentred();

    // The margin around the device that holds its shadow; none without a compositor.
    QMargins shadowMargins() const { return margins_; }
    // The device's rectangle on the screen.
    QRect bodyGeometry() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;

private:
    // Follows the compositor: the margins, the shadow and the window's shape.
    void updateSurface();
    void layOut();
    QSize bodySize() const;

    DeviceScene scene_;
    QQuickItem* root_ = nullptr;
    double scale_ = 1.0;
    bool composited_ = false;
    QMargins margins_;
    QRegion declaredInput_;
    bool exposed_ = false;
    // The body's pixels in the window, made once per size.
    QRegion bodyShape_;
    QRect bodyShapeFor_;
};

} // namespace kelo
