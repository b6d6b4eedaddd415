#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>

namespace kelo {

// The lock screen's ribbons over black as the window shows them, for a canvas of `size` points at
// `pixelsPerPoint`: only the rows they cover at `t` (`area`, in the canvas's points; black above
// and below), an opaque picture of area × pixelsPerPoint pixels. The ribbons are soft shapes: at
// two pixels a point and more they are painted at half the density and scaled up with smoothing,
// a quarter of the pixels to fill for a picture that differs from a full-density one only by a
// softer half pixel at the edges; below that, where a pixel of half the density would show, at
// the window's. Thread-safe; a pool thread paints it in one go (one_thread_paint.h).
struct RibbonPicture {
    QImage image;
    QRectF area;

    static RibbonPicture paint(QSizeF size, double t, double pixelsPerPoint);
};

} // namespace kelo
