/*
 * A seed string is hashed to a 16-bit count, the count picks a hue, and the hue makes a colour of
 * fixed saturation and brightness; the tests check each of these stages against values worked out
 * by hand.
 */
#include "app/views/rules/placeholder_tint.h"

#include <QString>
#include <gtest/gtest.h>

namespace kelo {
namespace {

TEST(PlaceholderTint, CountsScalarsInSixteenBitsAndTakesTheHueFromTheRemainder) {
    struct Case {
        const char* name;
        QString seed;
        int count;
        int degrees;
    };
    // Each scalar is added to 31 times the count so far, modulo 65536. "abc" goes 97, 3105, then
    // 96354 − 65536 = 30818, whose remainder by 360 is 218. The two spellings of é differ because
    // the seed is not normalised.
    const Case cases[] = {
        {"empty", QString(), 0, 0},
        {"abc", QStringLiteral("abc"), 30818, 218},
        {"precomposed e acute", QString(QChar(0x00E9)), 233, 233},
        {"e and a combining acute", QStringLiteral("e") + QChar(0x0301), 3900, 300},
        // One scalar beyond the basic plane counts once, not as its two UTF-16 halves.
        {"a scalar outside the basic plane", QString::fromUcs4(U"\U0001F3B5", 1), 0xF3B5 & 0xFFFF,
         (0xF3B5 & 0xFFFF) % 360},
        // 31 × 2114 + 2 = 65536 wraps to 0.
        {"wraps at 65536", QString(QChar(2114)) + QChar(2), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceholderTint::seedCount(c.seed), c.count);
        EXPECT_DOUBLE_EQ(PlaceholderTint::hue(c.seed), c.degrees / 360.0);
    }
}

TEST(PlaceholderTint, TintHasTheSeedsHueAtFixedSaturationAndBrightness) {
    for (const QString& seed : {QString(), QStringLiteral("abc"), QStringLiteral("Album")}) {
        SCOPED_TRACE(seed.toStdString());
        const QColor tint = PlaceholderTint::tint(seed);
        // QColor reports hue −1 for a colour without one, which is read as 0 here. The tolerance
        // absorbs the rounding of its 16-bit components.
        EXPECT_NEAR(tint.hsvHueF() < 0 ? 0 : tint.hsvHueF(), PlaceholderTint::hue(seed), 1e-3);
        EXPECT_NEAR(tint.hsvSaturationF(), 0.55, 1e-3);
        EXPECT_NEAR(tint.valueF(), 0.62, 1e-3);
        EXPECT_DOUBLE_EQ(tint.alphaF(), 1.0);
    }
    // "abc": hue 218°, a blue.
    const QColor abc = PlaceholderTint::tint(u"abc");
    EXPECT_GT(abc.blue(), abc.red());
    EXPECT_GT(abc.blue(), abc.green());
}

} // namespace
} // namespace kelo
