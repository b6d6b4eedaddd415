/*
 * Shows one artwork and fetches its thumbnail from the library in the background. Setting the
 * library or the track calls startLoad() once the item is complete, and componentComplete() makes
 * the first call, so QML may set the properties in any order. Each request carries a generation
 * number by which a late answer is recognised. Painting asks picture() afresh for the best image
 * at hand and leaves the drawing to the static paintArt(), which needs no item.
 */
#include "app/views/painting/art_square.h"

#include "app/library/library_store.h"
#include "app/views/painting/symbol_item.h"
#include "app/views/rules/placeholder_tint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <cmath>

namespace kelo {

ArtSquare::ArtSquare(QQuickItem* parent) : ScaledPaintedItem(parent) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
}

QObject* ArtSquare::library() const { return library_.data(); }

void ArtSquare::setImage(const Picture& image) {
    if (image == Picture(image_)) return;
    image_ = image.image();
    emit imageChanged();
    emit pictureChanged();
    update();
}

void ArtSquare::setLibrary(QObject* library) {
    // An object of another type casts to null and counts as no library.
    auto* store = qobject_cast<LibraryStore*>(library);
    if (setLook(library_, store, &ArtSquare::sourceChanged) && isComponentComplete()) startLoad();
}

void ArtSquare::setTrackId(const QString& id) {
    if (setLook(trackId_, id, &ArtSquare::sourceChanged) && isComponentComplete()) startLoad();
}

void ArtSquare::componentComplete() {
    ScaledPaintedItem::componentComplete();
    startLoad();
}

void ArtSquare::startLoad() {
    // Counted up even when nothing is requested below, so that an answer still under way for the
    // former track is dropped.
    const int generation = ++loadGeneration_;
    loading_ = false;
    if (!image_.isNull() || trackId_.isEmpty() || !library_) return;
    // Set before the request, so that a callback run before thumbnail() returns still leaves it
    // false.
    loading_ = true;
    library_->thumbnail(trackId_, maxPixel_, this, [this, generation](const QImage& result) {
        // A load overtaken by a newer track's is dropped.
        if (generation != loadGeneration_) return;
        loading_ = false;
        loaded_ = result;
        emit pictureChanged();
        update();
    });
}

QImage ArtSquare::picture() const {
    if (!image_.isNull()) return image_;
    // Empty means that no load has finished yet, and a null image that one finished without a
    // picture; both fall through to the cache.
    if (loaded_ && !loaded_->isNull()) return *loaded_;
    if (!trackId_.isEmpty() && library_) return library_->cachedThumbnail(trackId_, maxPixel_);
    return {};
}

void ArtSquare::paintArt(QPainter& painter, const QRectF& bounds, const QImage& picture,
                         const QString& seed, qreal pixelRatio) {
    const double side = std::min(bounds.width(), bounds.height());
    // Returns before save(), which keeps save() and restore() paired.
    if (side <= 0) return;
    const QRectF square(bounds.center().x() - side / 2, bounds.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(square);
    if (!picture.isNull()) {
        // Scaled to cover the square: a 400 x 200 picture in a square of side 100 becomes 200 x
        // 100, centred, and the clip cuts 50 off the left and the right.
        const QSizeF filled = QSizeF(picture.size()).scaled(square.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(square.center().x() - filled.width() / 2,
                            square.center().y() - filled.height() / 2, filled.width(),
                            filled.height());
        painter.drawImage(target, picture);
    } else {
        QColor strong = PlaceholderTint::tint(seed);
        QColor weak = strong;
        strong.setAlphaF(0.9f);
        weak.setAlphaF(0.45f);
        QLinearGradient gradient(square.topLeft(), square.bottomRight());
        gradient.setColorAt(0, strong);
        gradient.setColorAt(1, weak);
        painter.fillRect(square, gradient);
        const double note = 0.34 * side;
        QColor white(Qt::white);
        white.setAlphaF(0.85f);
        // The symbol is rendered in device pixels to stay sharp: a side of 100 gives a note of 34,
        // which at a ratio of 2 is 68 pixels. At least 1 keeps the size from being empty.
        const int pixels = std::max(1, static_cast<int>(std::ceil(note * pixelRatio)));
        const QImage symbol = Symbol::render(QStringLiteral("music.note"), QSize(pixels, pixels), white);
        if (!symbol.isNull())
            painter.drawImage(QRectF(square.center().x() - note / 2, square.center().y() - note / 2,
                                     note, note),
                              symbol);
    }
    painter.restore();
}

void ArtSquare::paint(QPainter* painter) {
    // The horizontal scale of the painter's transform serves as the pixel ratio.
    paintArt(*painter, QRectF(QPointF(0, 0), size()), picture(), seed_,
             painter->deviceTransform().m11());
}

} // namespace kelo
