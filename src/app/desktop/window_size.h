#pragma once

#include <QSize>

namespace kelo {

// The device's design size in points.
inline constexpr int deviceDesignWidth = 300;
inline constexpr int deviceDesignHeight = 590;
// The longest side Qt gives a window.
inline constexpr int windowSideLimit = (1 << 24) - 1;

// The device window's content size at `scale`: the design size times the scale, each side rounded
// to whole points with halves away from zero (1.25 gives 375 × 738). A scale that is not a
// positive finite number counts as 1; sides are kept within what a window can have. Thread-safe.
QSize deviceContentSize(double scale);

} // namespace kelo
