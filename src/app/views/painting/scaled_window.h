#pragma once

#include <QQuickWindow>

namespace kelo {

// A window that shows the device at a scale of its own. The painted items inside follow that
// scale, so that a scaled device stays sharp. UI thread only.
class ScaledWindow : public QQuickWindow {
    Q_OBJECT
    // The scale at which the device fills the window.
    Q_PROPERTY(double deviceScale READ deviceScale NOTIFY deviceScaleChanged)

public:
    using QQuickWindow::QQuickWindow;

    double deviceScale() const { return deviceScale_; }
    // The window's pixels to a point of the device: its scale times the screen's pixel ratio.
    static double pixelsPerPoint(const QQuickWindow* window);

signals:
    void deviceScaleChanged();

protected:
    // Announced only when it changes.
    void setDeviceScale(double scale);

private:
    double deviceScale_ = 1.0;
};

} // namespace kelo
