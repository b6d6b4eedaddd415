/*
 * Makes soft shadows: a caster, either a filled rectangle or an antialiased path, becomes a map of
 * coverage values, which is blurred and tinted into a premultiplied image. Two painted items show
 * the results, one for a rectangle inset within the item's bounds, the other for a rounded body
 * with an offset. Both work in device pixels and keep their last image, so that a repaint with the
 * same inputs does not blur again.
 */
#include "app/views/painting/shadow_image.h"

#include "app/views/rules/device_geometry.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace kelo {
namespace ShadowImage {

// The margin the blur needs on each side: 15 for a radius of 10, exactly what three box blurs of
// half-width 5 reach. A negative radius counts as 0.
int spread(double radius) { return static_cast<int>(std::ceil(std::max(radius, 0.0) * 1.5)); }

namespace {

// One box blur of `line` (count values, `stride` apart) with a window of 2 * half + 1.
void boxBlur(float* line, int count, int stride, int half, std::vector<float>& scratch) {
    if (half <= 0) return;
    scratch.assign(static_cast<std::size_t>(count), 0);
    const float window = static_cast<float>(2 * half + 1);
    float sum = 0;
    // Values beyond the ends count as 0 while the divisor stays the full window, so coverage fades
    // towards the border.
    for (int i = -half; i <= half; ++i)
        if (i >= 0 && i < count) sum += line[i * stride];
    for (int i = 0; i < count; ++i) {
        // The running sum still has to subtract unblurred values behind i, so the results wait in
        // scratch until the line is done.
        scratch[static_cast<std::size_t>(i)] = sum / window;
        const int out = i - half;
        const int in = i + half + 1;
        if (out >= 0) sum -= line[out * stride];
        if (in < count) sum += line[in * stride];
    }
    for (int i = 0; i < count; ++i)
        line[i * stride] = scratch[static_cast<std::size_t>(i)];
}

// `coverage` (width × height values, 0 to 1) blurred and painted in `color`.
QImage blurred(std::vector<float> coverage, int width, int height, double radius,
               const QColor& color) {
    // Three box blurs of this width approach a Gaussian of deviation sigma.
    const double sigma = radius / 2;
    // Radius 10 gives sigma 5, then sqrt(101) / 2 - 0.5 = 4.52, rounded to 5: a window of 11.
    // Radius 0 gives 0, which leaves the coverage unblurred.
    const int half = static_cast<int>(std::lround(std::sqrt(12 * sigma * sigma / 3 + 1) / 2 - 0.5));
    std::vector<float> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            boxBlur(coverage.data() + static_cast<std::ptrdiff_t>(y) * width, width, 1, half, scratch);
        for (int x = 0; x < width; ++x)
            boxBlur(coverage.data() + x, height, width, half, scratch);
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const double alpha = color.alphaF();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double a = std::clamp(
                static_cast<double>(coverage[static_cast<std::size_t>(y) * width + x]) * alpha, 0.0, 1.0);
            // The format holds channels already multiplied by alpha: full red at a = 0.25 is
            // stored as red 64, alpha 64.
            row[x] = qRgba(qRound(color.redF() * a * 255), qRound(color.greenF() * a * 255),
                           qRound(color.blueF() * a * 255), qRound(a * 255));
        }
    }
    return image;
}

} // namespace

// The image exceeds the caster by spread() on each side: 100 × 40 at radius 10 gives 130 × 70. An
// empty caster gives a null image.
QImage make(QSize caster, double radius, const QColor& color) {
    const int grow = spread(radius);
    const int width = caster.width() + 2 * grow;
    const int height = caster.height() + 2 * grow;
    if (caster.isEmpty()) return {};
    std::vector<float> coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                0);
    for (int y = grow; y < grow + caster.height(); ++y)
        std::fill_n(coverage.begin() + static_cast<std::ptrdiff_t>(y) * width + grow,
                    caster.width(), 1.0f);
    return blurred(std::move(coverage), width, height, radius, color);
}

// Unlike make(), this adds no margin: the image is exactly `size`, and blur reaching past its
// border is cut off.
QImage ofPath(QSize size, const QPainterPath& caster, double radius, const QColor& color) {
    if (size.isEmpty()) return {};
    QImage shape(size, QImage::Format_Alpha8);
    shape.fill(0);
    QPainter painter(&shape);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(caster, Qt::black);
    painter.end();
    std::vector<float> coverage(static_cast<std::size_t>(size.width()) *
                                static_cast<std::size_t>(size.height()));
    for (int y = 0; y < size.height(); ++y) {
        const uchar* row = shape.constScanLine(y);
        for (int x = 0; x < size.width(); ++x)
            coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width()) +
                     static_cast<std::size_t>(x)] = static_cast<float>(row[x]) / 255.0f;
    }
    return blurred(std::move(coverage), size.width(), size.height(), radius, color);
}

} // namespace ShadowImage

ArtShadow::ArtShadow(QQuickItem* parent) : ScaledPaintedItem(parent) {}

void ArtShadow::setRadius(double radius) {
    // paint() compares only the caster's size, so a new radius has to forget the made image here.
    if (setLook(radius_, radius, &ArtShadow::lookChanged)) madeFor_ = {};
}

void ArtShadow::setColor(const QColor& color) {
    if (setLook(color_, color, &ArtShadow::lookChanged)) madeFor_ = {};
}

void ArtShadow::paint(QPainter* painter) {
    const qreal ratio = painter->deviceTransform().m11();
    const double grow = spread();
    const QSize caster(qRound((width() - 2 * grow) * ratio), qRound((height() - 2 * grow) * ratio));
    if (caster != madeFor_) {
        made_ = ShadowImage::make(caster, radius_ * ratio, color_);
        madeFor_ = caster;
    }
    if (made_.isNull()) return;
    // The margin is rounded up in pixels, so the image can be slightly larger than the item's area
    // and is then resampled to fit.
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), made_);
}

WindowShadow::WindowShadow(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAcceptedMouseButtons(Qt::NoButton);
}

void WindowShadow::setBody(const QRectF& body) {
    if (body == body_) return;
    body_ = body;
    emit bodyChanged();
    update();
}

QImage WindowShadow::make(QSize size, const QRectF& body) {
    if (size.isEmpty() || body.isEmpty()) return {};
    // Offset, corner radius and blur all follow the body's width: at twice the design width the
    // corner radius is 76.
    const double scale = body.width() / DeviceGeometry::designWidth;
    const QPainterPath caster = DeviceGeometry::continuousRoundedRect(
        body.translated(0, DeviceGeometry::shadowOffset * scale), 38 * scale);
    return ShadowImage::ofPath(size, caster, DeviceGeometry::shadowBlur * scale,
                               QColor::fromRgbF(0, 0, 0, DeviceGeometry::shadowOpacity));
}

void WindowShadow::paint(QPainter* painter) {
    const qreal ratio = painter->deviceTransform().m11();
    const QSize pixels(qRound(width() * ratio), qRound(height() * ratio));
    const QRectF body(body_.topLeft() * ratio, body_.size() * ratio);
    // Both are in pixels, so a change of density rebuilds the image too, and setBody() need not
    // clear anything.
    if (pixels != madeSize_ || body != madeBody_) {
        made_ = make(pixels, body);
        madeSize_ = pixels;
        madeBody_ = body;
    }
    if (made_.isNull()) return;
    painter->drawImage(QRectF(0, 0, width(), height()), made_);
}

} // namespace kelo
