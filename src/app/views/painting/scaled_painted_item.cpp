#include "app/views/painting/scaled_painted_item.h"

#include "app/views/painting/scaled_window.h"
#include "app/views/painting/visible_parts.h"

#include <QPainter>
#include <QQuickWindow>
#include <cmath>

namespace kelo {

ScaledPaintedItem::ScaledPaintedItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
}

void ScaledPaintedItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    if (change != ItemSceneChange) return;
    disconnect(scaleConnection_);
    if (auto* shown = qobject_cast<ScaledWindow*>(value.window))
        scaleConnection_ = connect(shown, &ScaledWindow::deviceScaleChanged, this,
                                   &ScaledPaintedItem::updateTextureSize);
    updateTextureSize();
}

void ScaledPaintedItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    updateTextureSize();
}

void ScaledPaintedItem::updateTextureSize() {
    auto* shown = qobject_cast<ScaledWindow*>(window());
    if (!shown || shown->deviceScale() == 1.0) {
        // Item size × device pixel ratio, Qt's own choice.
        if (!textureSize().isEmpty()) setTextureSize(QSize());
        return;
    }
    const double scale = ScaledWindow::pixelsPerPoint(shown);
    setTextureSize(QSize(static_cast<int>(std::ceil(width() * scale)),
                         static_cast<int>(std::ceil(height() * scale))));
}

// Called only when the item asks for it: a new look, size, scale or window.
QSGNode* SparsePaintedItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    const double scale = ScaledWindow::pixelsPerPoint(window());
    const QSize pixels(static_cast<int>(std::ceil(width() * scale)),
                       static_cast<int>(std::ceil(height() * scale)));
    if (pixels.isEmpty()) {
        delete old;
        return nullptr;
    }
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, antialiasing());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth());
        painter.scale(double(pixels.width()) / width(), double(pixels.height()) / height());
        paint(&painter);
    }
    return partsNode(old, *window(), picture, visibleParts(picture), QRectF(QPointF(0, 0), size()));
}

} // namespace kelo
