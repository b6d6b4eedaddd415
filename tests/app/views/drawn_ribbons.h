#pragma once

#include "app/views/rules/ribbons.h"

#include <QImage>
#include <QPainter>

namespace kelo {

// The ribbons of a canvas of `size` at `t`, drawn on their own into a transparent image.
inline QImage drawnRibbons(QSizeF size, double t) {
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Ribbons::draw(painter, size, t);
    return image;
}

} // namespace kelo
