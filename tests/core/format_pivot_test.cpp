/*
 * Checks the text functions of Format and the index and fraction arithmetic of Pivot against fixed
 * expected results. Apart from the hex test, each test walks a table and prints the input of a
 * failing row, so a new case needs only a new row. Many rows sit at the edges: negative and
 * non-finite numbers, empty text, and the limits of 64-bit integers.
 */
#include "core/format.h"
#include "core/pivot.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace kelo {
namespace {

// Seconds are cut, not rounded, so 59.9 stays at 0:59. Hours appear from 3600 on and only then are
// minutes padded: 3725 is 1 h, 2 min and 5 s, hence 1:02:05. Negative and non-finite input gives
// 0:00.
TEST(Format, Clock) {
    const struct {
        double seconds;
        std::string text;
    } cases[] = {
        {0, "0:00"},
        {59.9, "0:59"},
        {61, "1:01"},
        {3599.999, "59:59"},
        {3600, "1:00:00"},
        {3725, "1:02:05"},
        {36000, "10:00:00"},
        {-5, "0:00"},
        {-0.5, "0:00"},
        {600, "10:00"},
        {360000 * 10 + 1, "1000:00:01"},
        // Exact as long as the whole seconds fit the integer type.
        {1e16, "2777777777777:46:40"},
        {9.2e18, "2555555555555555:33:20"},
        {std::nan(""), "0:00"},
        {std::numeric_limits<double>::infinity(), "0:00"},
        {-std::numeric_limits<double>::infinity(), "0:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format::clock(c.seconds), c.text) << c.seconds;
    // Far beyond any play time it still gives a well-formed text.
    EXPECT_NE(Format::clock(1e300).find(':'), std::string::npos);
}

TEST(Format, HexID) {
    EXPECT_EQ(Format::hexID(0), "0000000000000000");
    EXPECT_EQ(Format::hexID(255), "00000000000000FF");
    EXPECT_EQ(Format::hexID(0xABCDEF0123456789ULL), "ABCDEF0123456789");
    EXPECT_EQ(Format::hexID(std::numeric_limits<std::uint64_t>::max()), "FFFFFFFFFFFFFFFF");
}

// Backslash and double quote each gain a backslash, and the result is wrapped in quotes. Newlines,
// tabs and letters outside ASCII pass through as they are.
TEST(Format, AppleScriptQuote) {
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"", R"("")"},
        {R"(\)", R"("\\")"},
        {R"(")", R"("\"")"},
        {R"(\")", R"("\\\"")"},
        {"Kelo Queue", R"("Kelo Queue")"},
        {"a\nb\tc", "\"a\nb\tc\""},
        {"Björk – Jóga", "\"Björk – Jóga\""},
        {R"(say "hi" \o/)", R"("say \"hi\" \\o/")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format::appleScriptQuote(c.text), c.quoted) << c.text;
}

// The sum of index and delta is held within 0 and count - 1, not the index beforehand: 10 by -2 in
// 5 is 8, held to 4, where holding 10 to 4 first would give 2. A count of zero or less gives 0.
// The rows with max and min would overflow a plain addition.
TEST(Pivot, Moved) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    const struct {
        std::int64_t index, delta, count, result;
    } cases[] = {
        {0, -1, 5, 0},  {4, 1, 5, 4},    {2, 1, 5, 3},   {3, 0, 0, 0},   {7, 1, 0, 0},
        {3, -10, 5, 0}, {1, 0, 5, 1},    {-3, 1, 5, 0},  {0, 1, 1, 0},   {2, 1, -4, 0},
        {max, 1, 5, 4}, {min, -1, 5, 0}, {0, max, 5, 4}, {10, -2, 5, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Pivot::moved(c.index, c.delta, c.count), c.result)
            << c.index << " by " << c.delta << " in " << c.count;
    }
}

// The quotient is held between 0 and 1. A width that is zero, negative, NaN or infinite gives 0,
// even for an infinite x, while an infinite x over a finite width goes to the nearer end.
TEST(Pivot, Fraction) {
    const struct {
        double x, width, result;
    } cases[] = {
        {-5, 100, 0},
        {50, 100, 0.5},
        {150, 100, 1},
        {100, 100, 1},
        {0, 100, 0},
        {5, 0, 0},
        {5, -10, 0},
        {25, 200, 0.125},
        {std::nan(""), 100, 0},
        {5, std::nan(""), 0},
        {std::numeric_limits<double>::infinity(), 100, 1},
        {-std::numeric_limits<double>::infinity(), 100, 0},
        {5, std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Pivot::fraction(c.x, c.width), c.result) << c.x << " of " << c.width;
    }
}

} // namespace
} // namespace kelo
