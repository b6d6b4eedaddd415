#pragma once

#include <QMargins>
#include <QPainterPath>
#include <QRect>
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

// Where a compositor shows the window's transparency, the window holds the device's shadow in a
// margin around the body: the body's outline, `shadowOffset` points lower, blurred by a Gaussian
// of deviation `shadowBlur` / 2, black at `shadowOpacity` where it is whole.
inline constexpr double shadowBlur = 24;
inline constexpr double shadowOffset = 8;
inline constexpr double shadowOpacity = 0.6;

// The margin around the body that holds the shadow at `scale`, in whole window pixels (points at
// that scale): as far as the blur reaches, less the offset at the top and more at the bottom.
QMargins shadowMargins(double scale);

// Where a window of `size` at `position` stands inside `area` (a screen's work area): where it
// is if it fits there, else moved the least along each side that does not fit, the top-left
// corner kept inside when the window is larger than the area.
QPoint placedInside(QPoint position, QSize size, const QRect& area);

// The glass: rounded top corners of radius 30, square bottom corners 6 points above the bottom
// edge and a centred tab reaching 10 points below it.
QPainterPath glassOutline(const QRectF& rect);

} // namespace kelo::DeviceGeometry
