#pragma once

#include <functional>

namespace kelo {

// Qt's raster engine hands every large batch of spans of a gradient or colour fill to the global
// thread pool in small tasks, unless it already runs on one of the pool's threads. For the few
// thousand spans of an anti-aliased path the hand-offs cost several times the filling itself.
// Runs `paint` on one pool thread while the caller waits, so that it fills in one go; on the
// caller's thread when no pool thread is free at once. `paint` may use the caller's painter on a
// raster device (a QImage, or a raster QPixmap: an image underneath), since the caller does
// nothing meanwhile. Any thread.
void paintOnOneThread(const std::function<void()>& paint);

} // namespace kelo
