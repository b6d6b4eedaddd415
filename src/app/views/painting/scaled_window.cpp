#include "app/views/painting/scaled_window.h"

namespace kelo {

void ScaledWindow::setDeviceScale(double scale) {
    if (scale == deviceScale_) return;
    deviceScale_ = scale;
    emit deviceScaleChanged();
}

} // namespace kelo
