#pragma once

#include <QImage>
#include <QSizeF>

namespace kelo {

// Paints the lock screen's seven ribbons at `t` over black into `image` (RGB32, filled here),
// whose pixel (0, 0) lies at the canvas point (0, `top`), `scale` pixels a point: what
// Ribbons::draw paints, filled a column of pixels at a time. Each ribbon covers, in a column,
// what lies between its two edges, so the cover of a pixel is the area between two lines
// (antialiased as exactly as QPainter does), and the screen blend of the ribbons is a product of
// their inverses (1 − result = Π (1 − ribbon)), kept in floats until the end. Thread-safe.
void paintRibbons(QImage& image, QSizeF size, double t, double scale, double top);

} // namespace kelo
