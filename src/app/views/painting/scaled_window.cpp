/*
 * Holds the device's scale and combines it with the screen's pixel ratio.
 */
#include "app/views/painting/scaled_window.h"

namespace kelo {

void ScaledWindow::setDeviceScale(double scale) {
    if (scale == deviceScale_) return;
    deviceScale_ = scale;
    emit deviceScaleChanged();
}

double ScaledWindow::pixelsPerPoint(const QQuickWindow* window) {
    // An item outside a window gets one pixel a point.
    if (!window) return 1;
    const auto* scaled = qobject_cast<const ScaledWindow*>(window);
    return (scaled ? scaled->deviceScale() : 1.0) * window->effectiveDevicePixelRatio();
}

} // namespace kelo
