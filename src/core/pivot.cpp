#include "core/pivot.h"

#include <algorithm>
#include <limits>

namespace kelo::Pivot {

std::int64_t moved(std::int64_t index, std::int64_t delta, std::int64_t count) {
    if (count < 1) return 0;
    std::int64_t s = 0;
    if (__builtin_add_overflow(index, delta, &s)) {
        // Saturate instead of wrapping; the clamp below then gives the nearest end.
        s = delta > 0 ? std::numeric_limits<std::int64_t>::max() : 0;
    }
    if (s < 1) return 0;
    return std::min(s, count - 1);
}

double fraction(double x, double width) {
    if (!(width > 0)) return 0;
    const double f = x / width;
    if (!(f > 0)) return 0;
    return f > 1 ? 1 : f;
}

} // namespace kelo::Pivot
