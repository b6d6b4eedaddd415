#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QSize>

// The device's outlines and the window size that holds it. Pure functions, thread-safe.
namespace kelo::DeviceGeometry {

// The device's design size in points.
inline constexpr double designWidth = 300;
inline constexpr double designHeight = 590;

// The window's content size at `scale`: each side rounded to whole points, halves away from zero,
// kept between 1 and Qt's longest window side; a scale that is not a positive number counts as 1.
QSize windowContentSize(double scale);

// The largest uniform scale at which the device fits `size`.
double fittingScale(QSizeF size);

// A rounded rectangle whose corners ease into the sides (a superellipse-like curve inside
// `radius` rather than a quarter circle).
QPainterPath continuousRoundedRect(const QRectF& rect, double radius);

// The glass: rounded top corners of radius 30, square bottom corners 6 points above the bottom
// edge and a centred tab reaching 10 points below it.
QPainterPath glassOutline(const QRectF& rect);

} // namespace kelo::DeviceGeometry
