/*
 * Hashes a seed text to a hue, so equal seeds share a colour.
 */
#include "app/views/rules/placeholder_tint.h"

#include <QString>

namespace kelo::PlaceholderTint {

int seedCount(QStringView seed) {
    // "ab" gives 97 × 31 + 98 = 3105, hence hue 225 / 360 = 0.625.
    unsigned count = 0;
    for (const char32_t scalar : seed.toUcs4())
        count = (count * 31u + static_cast<unsigned>(scalar)) & 0xFFFFu;
    return static_cast<int>(count);
}

double hue(QStringView seed) { return (seedCount(seed) % 360) / 360.0; }

QColor tint(QStringView seed) { return QColor::fromHsvF(static_cast<float>(hue(seed)), 0.55f, 0.62f); }

} // namespace kelo::PlaceholderTint
