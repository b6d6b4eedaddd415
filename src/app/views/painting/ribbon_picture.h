#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>

namespace kelo {

// The lock screen's ribbons over black as the window shows them, for a canvas of `size` points at
// `pixelsPerPoint`: only the rows they cover at `t` (`area`, in the canvas's points; black above
// and below), an opaque picture of area × pixelsPerPoint pixels, painted at the window's density
// (ribbon_raster.h). Thread-safe; a pool thread paints it in one go.
struct RibbonPicture {
    QImage image;
    QRectF area;

    static RibbonPicture paint(QSizeF size, double t, double pixelsPerPoint);
};

} // namespace kelo
