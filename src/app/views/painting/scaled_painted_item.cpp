#include "app/views/painting/scaled_painted_item.h"

#include "app/views/painting/scaled_window.h"
#include "app/views/painting/visible_parts.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <cmath>
#include <functional>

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

namespace {

// Qt's raster engine hands every large batch of spans of a fill to the global thread pool in
// small tasks (raster_fill_threads.h), unless it already runs on one of the pool's threads; for a
// picture of a few thousand spans the hand-offs cost more than the filling, and the two ways
// differ in the last bit of some edge pixels. Runs `paint` on a pool thread while the caller
// waits, so that it fills in one go and always alike. Nothing on the global pool waits for the UI
// thread (our longer work has pools of its own), so waiting for it cannot deadlock.
void onAPoolThread(const std::function<void()>& paint) {
    QThreadPool* pool = QThreadPool::globalInstance();
    // Already there, it fills in one go; waiting for a second task could wait for itself.
    if (pool->contains(QThread::currentThread())) return paint();
    QSemaphore done;
    pool->start([&paint, &done] {
        paint();
        done.release();
    });
    done.acquire();
}

} // namespace

QList<QRect> ScaledPaintedItem::shownParts(const QImage& picture) const {
    return {picture.rect()};
}

// Called only when the item asks for it: a new look, size, scale or window.
QSGNode* ScaledPaintedItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    const double scale = ScaledWindow::pixelsPerPoint(window());
    const QSize pixels(static_cast<int>(std::ceil(width() * scale)),
                       static_cast<int>(std::ceil(height() * scale)));
    if (pixels.isEmpty()) {
        delete old;
        return nullptr;
    }
    QImage picture;
    QList<QRect> parts;
    const auto paintPicture = [&] {
        picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing, antialiasing());
            painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth());
            painter.scale(scale, scale);
            paint(&painter);
        }
        parts = shownParts(picture);
    };
    // The item is read on the pool thread while this one waits, as paint() reads it.
    if (paintsOnAnyThread())
        onAPoolThread(paintPicture);
    else
        paintPicture();
    // Whole pixels from the item's corner, at the window's scale: the last column and row reach
    // a little past the item, as Qt's own painted items do, rather than the picture being
    // stretched to fit.
    return partsNode(old, *window(), picture, parts,
                     QRectF(0, 0, pixels.width() / scale, pixels.height() / scale));
}

QList<QRect> SparsePaintedItem::shownParts(const QImage& picture) const {
    return visibleParts(picture);
}

} // namespace kelo
