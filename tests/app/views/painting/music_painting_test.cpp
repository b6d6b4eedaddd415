/*
 * Checks two painters by single pixels: ShadowImage, which returns an image larger than the
 * rectangle casting the shadow, and Backdrop, which paints over a given area. Blurred or scaled
 * pixels get a tolerance, flat colours are compared exactly.
 */
#include "app/views/painting/backdrop_item.h"
#include "app/views/painting/shadow_image.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace kelo {
namespace {

TEST(ShadowImage, ABlurredRectangleGrownByItsSpread) {
    // The spread is added on both sides: 40 + 2 × 21 = 82. The caster therefore begins at pixel
    // 21.
    const QImage shadow = ShadowImage::make(QSize(40, 40), 14, QColor(0, 0, 0, 128));
    ASSERT_EQ(ShadowImage::spread(14), 21);
    ASSERT_EQ(shadow.size(), QSize(82, 82));
    struct Case {
        int x, y, low, high;
    };
    const Case cases[] = {
        {41, 41, 120, 128}, // the middle: almost the colour's whole opacity
        {21, 41, 55, 72},   // the caster's edge: about half
        {0, 0, 0, 0},       // the corners fade out
        {81, 81, 0, 0},
        {41, 2, 0, 4},
    };
    for (const Case& c : cases) {
        const int alpha = qAlpha(shadow.pixel(c.x, c.y));
        EXPECT_GE(alpha, c.low) << c.x << "," << c.y;
        EXPECT_LE(alpha, c.high) << c.x << "," << c.y;
    }
    // Columns 20 and 61 mirror each other, as 20 + 61 is the last index, 81; the rows below do the
    // same.
    EXPECT_EQ(shadow.pixel(20, 30), shadow.pixel(61, 30));
    EXPECT_EQ(shadow.pixel(30, 20), shadow.pixel(30, 61));
    EXPECT_TRUE(ShadowImage::make(QSize(0, 10), 14, Qt::black).isNull());
}

QImage backdrop(const QImage& tiny, QColor accent) {
    QImage image(100, 50, QImage::Format_ARGB32_Premultiplied);
    // The green ground would show through wherever the backdrop did not cover it.
    image.fill(Qt::green);
    QPainter painter(&image);
    Backdrop::paintBackdrop(painter, QRectF(0, 0, 100, 50), tiny, accent);
    return image;
}

TEST(Backdrop, TheThumbnailAtFortyPercentOverBlackElseTheAccentAtEighteen) {
    const QColor accent(255, 120, 0);
    const QImage tinted = backdrop({}, accent);
    // 18% of (255, 120, 0) over black is (45.9, 21.6, 0), rounded to (46, 22, 0).
    EXPECT_EQ(tinted.pixelColor(50, 25), QColor(46, 22, 0));
    QImage tiny(2, 1, QImage::Format_RGB32);
    tiny.setPixel(0, 0, qRgb(255, 0, 0));
    tiny.setPixel(1, 0, qRgb(0, 0, 255));
    const QImage shown = backdrop(tiny, accent);
    const QColor left = shown.pixelColor(5, 25);
    const QColor right = shown.pixelColor(95, 25);
    // 40% of 255 is 102. The samples lie near the outer edges, away from where red meets blue.
    EXPECT_NEAR(left.red(), 102, 2);
    EXPECT_EQ(left.blue(), 0);
    EXPECT_NEAR(right.blue(), 102, 2);
    EXPECT_EQ(right.red(), 0);
    EXPECT_EQ(shown.pixelColor(5, 25).green(), 0);
}

} // namespace
} // namespace kelo
