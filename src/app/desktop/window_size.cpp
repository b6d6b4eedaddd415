#include "app/desktop/window_size.h"

#include <algorithm>
#include <cmath>

namespace kelo {
namespace {

int scaledSide(int design, double scale) {
    // std::round takes halves away from zero; the clamp keeps huge scales out of int's range.
    const double side = std::round(design * scale);
    return static_cast<int>(std::clamp(side, 1.0, double(windowSideLimit)));
}

} // namespace

QSize deviceContentSize(double scale) {
    if (!std::isfinite(scale) || scale <= 0) scale = 1.0;
    return {scaledSide(deviceDesignWidth, scale), scaledSide(deviceDesignHeight, scale)};
}

} // namespace kelo
