#pragma once

#include <QColor>
#include <QStringView>

// The colour of an artwork placeholder, derived from a seed text. Pure functions, thread-safe.
namespace kelo::PlaceholderTint {

// (count × 31 + scalar) modulo 65536 over the seed's Unicode scalar values.
int seedCount(QStringView seed);
// (count modulo 360) / 360.
double hue(QStringView seed);
// The hue at saturation 0.55 and brightness 0.62.
QColor tint(QStringView seed);

} // namespace kelo::PlaceholderTint
