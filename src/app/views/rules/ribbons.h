#pragma once

#include <QColor>
#include <QDateTime>
#include <QPainterPath>
#include <QSizeF>
#include <array>

class QPainter;

// The lock screen's drifting ribbons: every frame is a pure function of the canvas size and the
// time. Thread-safe.
namespace kelo::Ribbons {

inline constexpr int count = 7;
inline constexpr int samples = 41;

// The seven ribbon colours, in drawing order.
const std::array<QColor, count>& colors();

// Where sample `k` of an edge lies across a canvas `width` wide.
inline double sampleX(int k, double width) {
    return width * k / (samples - 1);
}

// Ribbon `index`'s two edges for a canvas of `size` at `t` seconds: the heights of its upper and
// lower edge at the 41 samples x = width × k / 40. The lower edge may cross above the upper one;
// the ribbon is what lies between them.
struct Edges {
    std::array<double, samples> upper{};
    std::array<double, samples> lower{};
};
Edges edges(int index, QSizeF size, double t);

// Ribbon `index`'s closed outline for a canvas of `size` at `t` seconds: the upper edge left to
// right, then the lower edge right to left, 41 samples each.
QPainterPath path(int index, QSizeF size, double t);

// The seven outlines at `t`, in drawing order.
using Outlines = std::array<QPainterPath, count>;
Outlines paths(QSizeF size, double t);

// Ribbon `index`'s gradient: from `strong` at the canvas's top-left corner to `weak` at `end`
// (in points), the same colour at two opacities, padded beyond.
struct Gradient {
    QColor strong;
    QColor weak;
    QPointF end;
};
Gradient gradient(int index, QSizeF size);

// Paints all seven ribbons, screen-blended, each filled with its two-stop gradient.
void draw(QPainter& painter, QSizeF size, double t);
// The same with the outlines at hand.
void fill(QPainter& painter, QSizeF size, const Outlines& outlines);

// Seconds since 2001-01-01 00:00:00 UTC, the ribbons' time base.
double referenceTime(const QDateTime& time);

} // namespace kelo::Ribbons
