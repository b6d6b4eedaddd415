/*
 * Turns values into short texts: a play time into clock digits, a 64-bit number into fixed-width
 * hex and a text into a quoted script literal, in three functions that share no state.
 */
#include "core/format.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace kelo::Format {

std::string clock(double seconds) {
    if (!std::isfinite(seconds)) return "0:00";
    const double whole = std::floor(seconds);
    // Clamped to the largest double below 2^63, so that the conversion is defined and exact for
    // every whole number of seconds the integer type holds.
    constexpr double limit = 0x1p63 - 1024.0;
    const std::int64_t n = whole > limit ? static_cast<std::int64_t>(limit)
                                         : static_cast<std::int64_t>(std::max(whole, -1.0));
    const std::int64_t t = n < 0 ? 0 : n;
    char text[48];
    // 3725.9 seconds gives t = 3725, printed as 1:02:05; 65 gives 1:05, its minutes unpadded.
    if (n >= 3600) {
        std::snprintf(text, sizeof text, "%" PRId64 ":%02" PRId64 ":%02" PRId64, t / 3600,
                      (t % 3600) / 60, t % 60);
    } else {
        std::snprintf(text, sizeof text, "%" PRId64 ":%02" PRId64, (t % 3600) / 60, t % 60);
    }
    return text;
}

std::string hexID(std::uint64_t value) {
    std::string text(16, '0');
    // Fills from the last digit back, so a small value keeps its leading zeros: 0x2F gives
    // fourteen zeros and then 2F.
    for (std::size_t i = 16; i-- > 0; value >>= 4)
        text[i] = "0123456789ABCDEF"[value & 0xF];
    return text;
}

std::string appleScriptQuote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (char c : text) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

} // namespace kelo::Format
