/*
 * Draws the parts of the device's casing, its glass and its buttons as vector shapes filled with
 * gradients. The items share the small helpers at the top and take their curved outlines from
 * DeviceGeometry. Rings and corners are made by filling two nested outlines even-odd. Strokes are
 * centred on their path, so the items that stroke an edge pull the shape inwards to keep the outer
 * half within the item.
 */
#include "app/views/painting/device_surface_items.h"

#include "app/views/rules/device_geometry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

namespace kelo {
namespace {

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

// Places the colours at equal distances: three of them land at 0, 0.5 and 1. A single colour goes
// to 0, which avoids a division by zero, and an empty list sets no stops.
void spread(QLinearGradient& gradient, const QList<QColor>& colors) {
    for (qsizetype i = 0; i < colors.size(); ++i)
        gradient.setColorAt(colors.size() == 1 ? 0 : double(i) / double(colors.size() - 1),
                            colors[i]);
}

// Without accepted buttons, mouse presses pass on to the items beneath.
void setUp(QQuickPaintedItem& item) {
    item.setAntialiasing(true);
    item.setAcceptedMouseButtons(Qt::NoButton);
}

} // namespace

DeviceBody::DeviceBody(QQuickItem* parent) : ScaledPaintedItem(parent) { setUp(*this); }

void DeviceBody::paintBody(QPainter& painter, QSizeF size, const QList<QColor>& fill,
                           const QList<QColor>& rim) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(QPointF(0, 0), size);
    const QPainterPath body = DeviceGeometry::continuousRoundedRect(bounds, 38);
    QLinearGradient fillGradient(bounds.topLeft(), bounds.bottomLeft());
    spread(fillGradient, fill);
    painter.fillPath(body, fillGradient);
    // A border inside the outline: the body minus the body inset by the line width.
    const double line = 2.2;
    // The radius shrinks with the inset, to 38 - 2.2 = 35.8, so that the rim keeps its width round
    // the corners.
    const QPainterPath inner =
        DeviceGeometry::continuousRoundedRect(bounds.adjusted(line, line, -line, -line), 38 - line);
    QLinearGradient rimGradient(bounds.topLeft(), bounds.bottomRight());
    spread(rimGradient, rim);
    // The ring between them, filled even-odd: the inner outline lies wholly inside the outer.
    QPainterPath ring = body;
    ring.addPath(inner);
    ring.setFillRule(Qt::OddEvenFill);
    painter.fillPath(ring, rimGradient);
}

void DeviceBody::paint(QPainter* painter) { paintBody(*painter, size(), fill_, rim_); }

GlassFront::GlassFront(QQuickItem* parent) : ScaledPaintedItem(parent) { setUp(*this); }

void GlassFront::paintGlass(QPainter& painter, QSizeF size) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(QPointF(0, 0), size);
    const QPainterPath glass = DeviceGeometry::glassOutline(frame);
    QLinearGradient fill(frame.topLeft(), frame.bottomRight());
    fill.setColorAt(0, QColor(26, 27, 30));
    fill.setColorAt(1, QColor(5, 5, 6));
    painter.fillPath(glass, fill);
    painter.strokePath(glass, QPen(withAlpha(Qt::white, 0.14), 0.8));
    // The glare ends at 60 % of the width and 50 % of the height; beyond that the gradient stays
    // at its last, transparent colour.
    QLinearGradient glare(frame.topLeft(),
                          QPointF(frame.left() + 0.6 * frame.width(), frame.top() + 0.5 * frame.height()));
    glare.setColorAt(0, withAlpha(Qt::white, 0.1));
    glare.setColorAt(1, withAlpha(Qt::white, 0));
    painter.fillPath(glass, glare);
}

// The item reaches `margin` around the glass frame, for the outline's outer half, and 10 points
// further down, for the tab.
void GlassFront::paint(QPainter* painter) {
    painter->translate(margin, margin);
    // Takes off what the item adds around the glass: 290 x 532 leaves 288 x 520.
    paintGlass(*painter, QSizeF(width() - 2 * margin, height() - 2 * margin - 10));
}

ScreenBezel::ScreenBezel(QQuickItem* parent) : SparsePaintedItem(parent) { setUp(*this); }

void ScreenBezel::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(QPointF(0, 0), size());
    // The rectangle less the rounded one inside it, filled even-odd.
    QPainterPath corners = DeviceGeometry::continuousRoundedRect(bounds, 4);
    corners.addRect(bounds);
    corners.setFillRule(Qt::OddEvenFill);
    // The gradient spans the whole glass frame, not this item, so that the corners continue the
    // shading around them. Its two colours must stay equal to those in paintGlass(), or the
    // corners would stand out.
    const QRectF frame(glassOffset_, glassSize_);
    QLinearGradient fill(frame.topLeft(), frame.bottomRight());
    fill.setColorAt(0, QColor(26, 27, 30));
    fill.setColorAt(1, QColor(5, 5, 6));
    painter->fillPath(corners, fill);
}

ChinFace::ChinFace(QQuickItem* parent) : ScaledPaintedItem(parent) {
    setUp(*this);
}

// Shared by paint() and contains(), so that the area taking presses follows the drawn circle.
QRectF ChinFace::circle() const {
    const double half = outlineWidth / 2;
    return QRectF(QPointF(0, 0), size()).adjusted(half, half, -half, -half);
}

void ChinFace::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = circle();
    QLinearGradient fill(bounds.topLeft(), bounds.bottomLeft());
    fill.setColorAt(0, withAlpha(Qt::black, 0.22));
    fill.setColorAt(1, withAlpha(Qt::black, 0.06));
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawEllipse(bounds);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(withAlpha(Qt::white, 0.35), outlineWidth));
    painter->drawEllipse(bounds);
}

bool ChinFace::contains(const QPointF& point) const {
    const QRectF bounds = circle();
    const QPointF centre = bounds.center();
    const double rx = bounds.width() / 2, ry = bounds.height() / 2;
    // An item no larger than the outline has no circle, takes no presses and must not reach the
    // divisions below.
    if (rx <= 0 || ry <= 0) return false;
    const double dx = (point.x() - centre.x()) / rx, dy = (point.y() - centre.y()) / ry;
    // Distances are measured in radii, so the edge lies at 1: an item 50 wide has a radius of
    // 24.6, and a point just that far to the side is still inside.
    return dx * dx + dy * dy <= 1;
}

Circle::Circle(QQuickItem* parent) : ScaledPaintedItem(parent) { setUp(*this); }

void Circle::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    const double inset = lineWidth_ / 2;
    const QRectF bounds = QRectF(QPointF(0, 0), size()).adjusted(inset, inset, -inset, -inset);
    painter->setBrush(fill_);
    // A QPen of width 0 would still draw a line one pixel wide, so no outline needs Qt::NoPen.
    painter->setPen(lineWidth_ > 0 ? QPen(stroke_, lineWidth_) : QPen(Qt::NoPen));
    painter->drawEllipse(bounds);
}

} // namespace kelo

namespace kelo {

Glare::Glare(QQuickItem* parent) : SparsePaintedItem(parent) { setUp(*this); }

// Filled only where the gradient has not yet ended: the item's rectangle cut by the line through
// the end across the gradient; past it every pixel is transparent.
void Glare::paint(QPainter* painter) {
    const QPointF end(end_.x() * width(), end_.y() * height());
    QLinearGradient gradient(QPointF(0, 0), end);
    gradient.setColorAt(0, withAlpha(Qt::white, strength_));
    gradient.setColorAt(1, withAlpha(Qt::white, 0));
    // A point is lit while its dot product with the end is below this, the end's squared length.
    // At 0 the gradient has no direction, and nothing is drawn.
    const double reach = QPointF::dotProduct(end, end);
    if (reach <= 0) return;
    const QPointF corners[] = {{0, 0}, {width(), 0}, {width(), height()}, {0, height()}};
    QPolygonF lit;
    // Walks the four edges, keeping the lit corners and adding a point where an edge crosses the
    // line. For 100 x 100 with the end at (70, 45), reach is 6925 and the corners give -6925, 75,
    // 4575 and -2425. The polygon is then (0, 0), about (98.9, 0), about (34.6, 100) and (0, 100).
    for (int i = 0; i < 4; ++i) {
        const QPointF from = corners[i], to = corners[(i + 1) % 4];
        const double a = QPointF::dotProduct(from, end) - reach;
        const double b = QPointF::dotProduct(to, end) - reach;
        if (a < 0) lit << from;
        // a and b lie on different sides here, so a - b is not 0 and the quotient is the
        // crossing's share of the way along the edge.
        if ((a < 0) != (b < 0)) lit << from + (to - from) * (a / (a - b));
    }
    if (lit.size() < 3) return;
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawPolygon(lit);
}

} // namespace kelo
