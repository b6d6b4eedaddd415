#include "app/views/painting/ribbon_picture.h"

#include "app/views/painting/ribbon_raster.h"
#include "app/views/rules/ribbons.h"

#include <algorithm>
#include <cmath>

namespace kelo {

RibbonPicture RibbonPicture::paint(QSizeF size, double t, double pixelsPerPoint) {
    if (size.isEmpty() || pixelsPerPoint <= 0) return {};
    QRectF reach;
    for (const QPainterPath& outline : Ribbons::paths(size, t))
        reach |= outline.controlPointRect();
    reach &= QRectF(QPointF(0, 0), size);
    if (reach.isEmpty()) return {};
    // The picture starts on a whole row of pixels, so that its pixels keep their place on the
    // canvas from one picture to the next; a row more on either side for the edges' shading.
    const double top = std::max(0.0, std::floor(reach.top() * pixelsPerPoint - 1) / pixelsPerPoint);
    const double bottom =
        std::min(size.height(), std::ceil(reach.bottom() * pixelsPerPoint + 1) / pixelsPerPoint);
    QImage image(static_cast<int>(std::ceil(size.width() * pixelsPerPoint)),
                 static_cast<int>(std::ceil((bottom - top) * pixelsPerPoint)),
                 QImage::Format_RGB32);
    paintRibbons(image, size, t, pixelsPerPoint, top);
    return {image, QRectF(0, top, image.width() / pixelsPerPoint, image.height() / pixelsPerPoint)};
}

} // namespace kelo
