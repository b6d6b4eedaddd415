#pragma once

#include "app/views/painting/scaled_painted_item.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QSize>
#include <QtQml/qqmlregistration.h>

namespace kelo {

// A soft drop shadow as a picture, since the software renderer has no blur effect: a rectangle
// of `caster` pixels in `color`, blurred by a Gaussian of deviation radius / 2 (three box blurs),
// in the middle of an image grown by `spread(radius)` on every side. Thread-safe.
namespace ShadowImage {

int spread(double radius);
QImage make(QSize caster, double radius, const QColor& color);
// The shadow of `caster` (in pixels) in an image of `size`, blurred as above.
QImage ofPath(QSize size, const QPainterPath& caster, double radius, const QColor& color);

} // namespace ShadowImage

// The device's shadow on the desktop, around the device's rectangle `body` (in this item's
// coordinates; the device's outline scaled to its width): the outline a little lower, blurred,
// in black. The picture is made once per size, never per frame. UI thread only.
class WindowShadow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QRectF body READ body WRITE setBody NOTIFY bodyChanged)

public:
    explicit WindowShadow(QQuickItem* parent = nullptr);

    QRectF body() const { return body_; }
    void setBody(const QRectF& body);
    void paint(QPainter* painter) override;

    // The picture for an item of `size` pixels around `body` (pixels).
    static QImage make(QSize size, const QRectF& body);

signals:
    void bodyChanged();

private:
    QRectF body_;
    QImage made_;
    QSize madeSize_;
    QRectF madeBody_;
};

// Draws the shadow of a rectangle the size of the item less `spread` on each side: place it
// `spread` points outside the caster. The picture is made once per size. UI thread only.
class ArtShadow : public kelo::ScaledPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    // Points beyond the caster that the shadow reaches.
    Q_PROPERTY(double spread READ spread NOTIFY lookChanged)

public:
    explicit ArtShadow(QQuickItem* parent = nullptr);

    double radius() const { return radius_; }
    QColor color() const { return color_; }
    double spread() const { return ShadowImage::spread(radius_); }
    void setRadius(double radius);
    void setColor(const QColor& color);
    void paint(QPainter* painter) override;

signals:
    void lookChanged();

private:
    double radius_ = 14;
    QColor color_ = QColor(0, 0, 0, 128);
    QImage made_;
    QSize madeFor_;
};

} // namespace kelo
