#pragma once

#include <cstdint>

// The clamping rules of the sideways controls. Pure functions, thread-safe.
namespace kelo::Pivot {

// The index reached by moving `delta` steps from `index` among `count` items, without wrapping.
std::int64_t moved(std::int64_t index, std::int64_t delta, std::int64_t count);

// `x` across `width` as a fraction clamped to 0...1; 0 when the width is not positive.
double fraction(double x, double width);

} // namespace kelo::Pivot
