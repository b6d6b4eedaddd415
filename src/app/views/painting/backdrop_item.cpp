/*
 * Paints a dimmed, enlarged thumbnail or an accent colour over black. A new library or track leads
 * to startLoad(), though not before the item is complete, and the answer is stored in tiny_, which
 * paint() hands to the static paintBackdrop(). generation_ ties each answer to its request, so
 * only the latest one is shown.
 */
#include "app/views/painting/backdrop_item.h"

#include "app/library/library_store.h"

#include <QPainter>

namespace kelo {

Backdrop::Backdrop(QQuickItem* parent) : ScaledPaintedItem(parent) {}

QObject* Backdrop::library() const { return library_.data(); }

void Backdrop::setLibrary(QObject* library) {
    if (!assignIfDifferent(library_, qobject_cast<LibraryStore*>(library))) return;
    emit sourceChanged();
    if (isComponentComplete()) startLoad();
}

void Backdrop::setTrackId(const QString& id) {
    if (!assignIfDifferent(trackId_, id)) return;
    emit sourceChanged();
    if (isComponentComplete()) startLoad();
}

void Backdrop::componentComplete() {
    ScaledPaintedItem::componentComplete();
    startLoad();
}

void Backdrop::startLoad() {
    const int generation = ++generation_;
    const auto show = [this](const QImage& image) {
        const bool had = !tiny_.isNull();
        tiny_ = image;
        // The signal tells only whether there is a thumbnail, so one picture following another
        // just repaints.
        if (had != !tiny_.isNull()) emit thumbnailChanged();
        update();
    };
    // With nothing to load, the old thumbnail goes at once; the generation counted up above keeps
    // a late answer from bringing it back.
    if (trackId_.isEmpty() || !library_) {
        show({});
        return;
    }
    library_->thumbnail(trackId_, 24, this, [this, generation, show](const QImage& image) {
        if (generation == generation_) show(image);
    });
}

void Backdrop::paintBackdrop(QPainter& painter, const QRectF& bounds, const QImage& tiny,
                             const QColor& accent) {
    painter.fillRect(bounds, Qt::black);
    painter.save();
    if (!tiny.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipRect(bounds);
        painter.setOpacity(0.4);
        // Covers the bounds without distortion: 24 x 24 over 300 x 500 becomes 500 x 500, with 100
        // clipped off at either side.
        const QSizeF filled = QSizeF(tiny.size()).scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(bounds.center().x() - filled.width() / 2,
                                 bounds.center().y() - filled.height() / 2, filled.width(),
                                 filled.height()),
                          tiny);
    } else {
        painter.setOpacity(0.18);
        painter.fillRect(bounds, accent);
    }
    painter.restore();
}

void Backdrop::paint(QPainter* painter) {
    paintBackdrop(*painter, QRectF(0, 0, width(), height()), tiny_, accent_);
}

} // namespace kelo
