#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

// Reading a device snapshot (two pixels per point) by the device's points.
namespace kelo::testing {

inline void PrintTo(const QColor& colour, std::ostream* out) {
    *out << "rgba(" << colour.red() << ',' << colour.green() << ',' << colour.blue() << ','
         << colour.alpha() << ')';
}

// The pixel whose top-left corner lies at the point, at `scale` pixels per point.
inline QColor pixelAt(const QImage& image, QPointF point, double scale = 2) {
    return image.pixelColor(static_cast<int>(std::floor(point.x() * scale)),
                            static_cast<int>(std::floor(point.y() * scale)));
}

// The largest difference of one channel.
inline int distance(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue()), std::abs(a.alpha() - b.alpha())});
}

// How many pixels inside `area` (in points, at `scale` pixels per point) lie within `tolerance`
// of `colour`.
inline int countNear(const QImage& image, const QRectF& area, const QColor& colour, int tolerance,
                     double scale = 2) {
    int found = 0;
    const QRect pixels(
        QPoint(static_cast<int>(area.left() * scale), static_cast<int>(area.top() * scale)),
        QPoint(static_cast<int>(area.right() * scale) - 1,
               static_cast<int>(area.bottom() * scale) - 1));
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (distance(image.pixelColor(x, y), colour) <= tolerance) ++found;
    return found;
}

// The colour of an evenly spread gradient of opaque `stops` at `t` (0 to 1).
inline QColor gradientAt(const QList<QColor>& stops, double t) {
    t = std::clamp(t, 0.0, 1.0);
    const double at = t * static_cast<double>(stops.size() - 1);
    const auto below = std::min<qsizetype>(static_cast<qsizetype>(at), stops.size() - 2);
    const double f = at - static_cast<double>(below);
    const QColor a = stops[below], b = stops[below + 1];
    const auto mix = [f](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * f)); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

// Where `point` projects onto the gradient line from `from` to `to`, 0 to 1.
inline double along(QPointF from, QPointF to, QPointF point) {
    const QPointF line = to - from, offset = point - from;
    return (offset.x() * line.x() + offset.y() * line.y()) /
           (line.x() * line.x() + line.y() * line.y());
}

// `colour` with white at `alpha` over it.
inline QColor whitened(const QColor& colour, double alpha) {
    const auto over = [alpha](int c) {
        return static_cast<int>(std::lround(c + (255 - c) * alpha));
    };
    return QColor(over(colour.red()), over(colour.green()), over(colour.blue()));
}

} // namespace kelo::testing
