#include "app/views/painting/symbol_item.h"

#include "app/views/painting/symbol_images.h"

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QQuickWindow>
#include <QSet>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelo {

Symbol::Symbol(QQuickItem* parent) : ScaledPaintedItem(parent) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
}

namespace {

// The symbols drawn so far, by name, size and colour: a page shows the same few many times (a
// grid's placeholder notes, the chin's buttons), each drawn from its SVG once.
struct DrawnSymbols {
    QMutex lock;
    QSet<QString> reported;
    // Costs in kilobytes: at most 8 MB of pictures.
    QCache<QString, QImage> drawn{8 * 1024};
};

DrawnSymbols& drawnSymbols() {
    static DrawnSymbols symbols;
    return symbols;
}

QImage drawSymbol(const QString& path, QSize pixels, const QColor& color) {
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

} // namespace

QImage Symbol::render(const QString& name, QSize pixels, const QColor& color) {
    if (name.isEmpty()) return {};
    DrawnSymbols& symbols = drawnSymbols();
    const QString path = SymbolImages::iconPath(name);
    if (path.isEmpty()) {
        const QMutexLocker locked(&symbols.lock);
        if (!symbols.reported.contains(name)) {
            symbols.reported.insert(name);
            std::fprintf(stderr, "kelo: no symbol image for \"%s\"\n", qPrintable(name));
        }
        return {};
    }
    // An item not laid out yet has nothing to draw, which is no fault of the name.
    if (pixels.isEmpty()) return {};
    const QString key = QStringLiteral("%1 %2x%3 %4")
                            .arg(path)
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(color.rgba(), 8, 16, QLatin1Char('0'));
    {
        const QMutexLocker locked(&symbols.lock);
        if (const QImage* drawn = symbols.drawn.object(key)) return *drawn;
    }
    const QImage image = drawSymbol(path, pixels, color);
    const QMutexLocker locked(&symbols.lock);
    symbols.drawn.insert(key, new QImage(image),
                         std::max<qsizetype>(1, image.sizeInBytes() / 1024));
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
