#include "app/views/rules/device_geometry.h"

#include <algorithm>
#include <cmath>

namespace kelo::DeviceGeometry {

namespace {

// Qt's longest window side.
constexpr double longestSide = (1 << 24) - 1;

int scaledSide(double design, double scale) {
    return static_cast<int>(std::clamp(std::round(design * scale), 1.0, longestSide));
}

} // namespace

QSize windowContentSize(double scale) {
    // A stored scale may be anything JSON holds; the window stays one a screen can have.
    if (!std::isfinite(scale) || scale <= 0) scale = 1.0;
    return {scaledSide(designWidth, scale), scaledSide(designHeight, scale)};
}

double fittingScale(QSizeF size) {
    return std::max(0.0, std::min(size.width() / designWidth, size.height() / designHeight));
}

QMargins shadowMargins(double scale) {
    if (!std::isfinite(scale) || scale <= 0) scale = 1.0;
    // Three deviations of the blur hold all but a trace of it.
    const double reach = 1.5 * shadowBlur;
    const auto side = [scale](double points) {
        return static_cast<int>(std::ceil(std::max(points, 0.0) * scale));
    };
    return {side(reach), side(reach - shadowOffset), side(reach), side(reach + shadowOffset)};
}

QPoint placedInside(QPoint position, QSize size, const QRect& area) {
    const auto along = [](int at, int length, int start, int available) {
        if (length >= available) return start;
        return std::clamp(at, start, start + available - length);
    };
    return {along(position.x(), size.width(), area.left(), area.width()),
            along(position.y(), size.height(), area.top(), area.height())};
}

QPainterPath continuousRoundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (r <= 0) {
        path.addRect(rect);
        return path;
    }
    // Each corner starts 1.28 r from the corner along both sides and bends with both control
    // points close to the corner, which gives the smooth curvature of a squircle.
    const double start = std::min(1.28 * r, std::min(rect.width(), rect.height()) / 2);
    const double control = 0.36 * r;
    const double l = rect.left(), t = rect.top(), rt = rect.right(), b = rect.bottom();
    path.moveTo(l + start, t);
    path.lineTo(rt - start, t);
    path.cubicTo(rt - control, t, rt, t + control, rt, t + start);
    path.lineTo(rt, b - start);
    path.cubicTo(rt, b - control, rt - control, b, rt - start, b);
    path.lineTo(l + start, b);
    path.cubicTo(l + control, b, l, b - control, l, b - start);
    path.lineTo(l, t + start);
    path.cubicTo(l, t + control, l + control, t, l + start, t);
    path.closeSubpath();
    return path;
}

QPainterPath glassOutline(const QRectF& rect) {
    const double minX = rect.left(), minY = rect.top(), maxX = rect.right(), maxY = rect.bottom();
    const double m = rect.center().x();
    QPainterPath path;
    path.moveTo(minX + 30, minY);
    path.lineTo(maxX - 30, minY);
    // Qt's angles run counter-clockwise from three o'clock; the top-right corner goes from
    // straight up (90) to straight right (0).
    path.arcTo(QRectF(maxX - 60, minY, 60, 60), 90, -90);
    path.lineTo(maxX, maxY - 6);
    path.lineTo(m + 68, maxY - 6);
    path.cubicTo(m + 58, maxY - 6, m + 58, maxY + 10, m + 52, maxY + 10);
    path.lineTo(m - 52, maxY + 10);
    path.cubicTo(m - 58, maxY + 10, m - 58, maxY - 6, m - 68, maxY - 6);
    path.lineTo(minX, maxY - 6);
    path.lineTo(minX, minY + 30);
    path.arcTo(QRectF(minX, minY, 60, 60), 180, -90);
    path.closeSubpath();
    return path;
}

} // namespace kelo::DeviceGeometry
