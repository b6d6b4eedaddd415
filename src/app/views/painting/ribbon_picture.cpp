#include "app/views/painting/ribbon_picture.h"

#include "app/views/rules/ribbons.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelo {

RibbonPicture RibbonPicture::paint(QSizeF size, double t, double pixelsPerPoint) {
    if (size.isEmpty() || pixelsPerPoint <= 0) return {};
    const Ribbons::Outlines outlines = Ribbons::paths(size, t);
    QRectF reach;
    for (const QPainterPath& outline : outlines)
        reach |= outline.controlPointRect();
    reach &= QRectF(QPointF(0, 0), size);
    if (reach.isEmpty()) return {};
    // Half the window's density where that is still a pixel a point or more; a coarser grid
    // shows its pixels.
    const double density = std::max(pixelsPerPoint / 2, std::min(pixelsPerPoint, 1.0));
    // The picture starts on a row of that grid, so that its pixels keep their place on the canvas
    // from one picture to the next; a row more on either side for the edges' shading.
    const double top = std::max(0.0, std::floor(reach.top() * density - 1) / density);
    const double bottom =
        std::min(size.height(), std::ceil(reach.bottom() * density + 1) / density);
    const QSize shown(static_cast<int>(std::ceil(size.width() * pixelsPerPoint)),
                      static_cast<int>(std::ceil((bottom - top) * pixelsPerPoint)));
    const QRectF area(0, top, shown.width() / pixelsPerPoint, shown.height() / pixelsPerPoint);
    const auto painted = [&](QSize pixels, double scale) {
        QImage image(pixels, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.scale(scale, scale);
        painter.translate(-area.topLeft());
        Ribbons::fill(painter, size, outlines);
        return image;
    };
    if (density == pixelsPerPoint) return {painted(shown, density), area};
    const QImage coarse = painted(QSize(static_cast<int>(std::ceil(area.width() * density)),
                                        static_cast<int>(std::ceil(area.height() * density))),
                                  density);
    QImage image(shown, QImage::Format_RGB32);
    QPainter scaling(&image);
    scaling.setRenderHint(QPainter::SmoothPixmapTransform);
    const double up = pixelsPerPoint / density;
    scaling.drawImage(QRectF(0, 0, coarse.width() * up, coarse.height() * up), coarse);
    scaling.end();
    return {image, area};
}

} // namespace kelo
