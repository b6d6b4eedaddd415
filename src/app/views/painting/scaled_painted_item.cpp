#include "app/views/painting/scaled_painted_item.h"

#include "app/views/painting/scaled_window.h"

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

} // namespace kelo
