#include "app/views/painting/symbol_item.h"

#include "app/views/painting/symbol_images.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSet>
#include <QSvgRenderer>
#include <cmath>
#include <cstdio>

namespace kelo {

Symbol::Symbol(QQuickItem* parent) : ScaledPaintedItem(parent) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
}

QImage Symbol::render(const QString& name, QSize pixels, const QColor& color) {
    if (name.isEmpty()) return {};
    const QString path = SymbolImages::iconPath(name);
    if (path.isEmpty()) {
        static QSet<QString> reported;
        if (!reported.contains(name)) {
            reported.insert(name);
            std::fprintf(stderr, "kelo: no symbol image for \"%s\"\n", qPrintable(name));
        }
        return {};
    }
    // An item not laid out yet has nothing to draw, which is no fault of the name.
    if (pixels.isEmpty()) return {};
    QSvgRenderer renderer(path);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

void Symbol::paint(QPainter* painter) {
    // Rendered at the texture's own resolution: the item's texture holds only the symbol, so
    // it is tinted in place.
    const double scale = painter->deviceTransform().m11();
    const QSize pixels(static_cast<int>(std::ceil(width() * scale)),
                       static_cast<int>(std::ceil(height() * scale)));
    const QImage image = render(name_, pixels, color_);
    if (image.isNull()) return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(QPointF(0, 0), size()), image);
}

} // namespace kelo
