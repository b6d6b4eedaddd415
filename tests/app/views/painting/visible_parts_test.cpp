/*
 * Checks how a picture is split into rectangles around its visible pixels, first on squares placed
 * by hand, then on two screen items as they paint themselves. Both tests pass their rectangles to
 * one helper, which checks that these cover the visible pixels without overlapping. The second
 * test also compares a window's output with a QPainter rendering, pixel by pixel, at the window's
 * own pixel ratio.
 */
#include "app/views/painting/device_surface_items.h"
#include "app/views/painting/visible_parts.h"

#include <QPainter>
#include <QQuickWindow>
#include <QRegion>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace kelo {
namespace {

// A QImage made from a size and format starts with undefined contents, so the fill is needed
// before anything is painted or read.
QImage transparent(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Alpha 1 is the faintest visible paint. Premultiplied, its colour channels round to 0, so only
// the alpha tells these pixels from empty ones.
QImage withSquares(QSize size, const std::vector<QRect>& squares) {
    QImage image = transparent(size);
    QPainter painter(&image);
    for (const QRect& square : squares)
        painter.fillRect(square, QColor(10, 20, 30, 1));
    return image;
}

// Each visible pixel lies in exactly one part, and no part reaches past the picture.
void expectCovered(const QImage& image, const QList<QRect>& parts) {
    QRegion region;
    for (const QRect& part : parts) {
        EXPECT_TRUE(QRect(QPoint(0, 0), image.size()).contains(part))
            << part.x() << "," << part.y();
        // Tested before the part is added to the region, since afterwards it would intersect
        // itself.
        EXPECT_FALSE(region.intersects(part)) << part.x() << "," << part.y();
        region += part;
    }
    long missed = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            missed += qAlpha(image.pixel(x, y)) != 0 && !region.contains(QPoint(x, y));
    EXPECT_EQ(missed, 0);
}

TEST(VisibleParts, AreTheBandsCutToTheirRunsOfVisibleColumns) {
    struct Case {
        const char* name;
        std::vector<QRect> squares;
        std::vector<QRect> parts;
    };
    // With 4 bands, 64 rows make bands of 16, so tops and heights are multiples of 16 while left
    // edges and widths follow the visible columns. Squares at x 10 to 14 and 25 to 29 leave 10
    // clear columns and become one part; with the second at 40 there are 25 and they stay apart.
    // The shape on rows 10 to 39 touches three bands and gives three parts.
    const QSize size(100, 64);
    const Case cases[] = {
        {"nothing visible", {}, {}},
        {"two top corners",
         {QRect(0, 0, 3, 3), QRect(97, 0, 3, 3)},
         {QRect(0, 0, 3, 16), QRect(97, 0, 3, 16)}},
        {"four corners",
         {QRect(0, 0, 3, 3), QRect(97, 0, 3, 3), QRect(0, 61, 3, 3), QRect(97, 61, 3, 3)},
         {QRect(0, 0, 3, 16), QRect(97, 0, 3, 16), QRect(0, 48, 3, 16), QRect(97, 48, 3, 16)}},
        {"runs closer than the gap are one",
         {QRect(10, 20, 5, 2), QRect(25, 20, 5, 2)},
         {QRect(10, 16, 20, 16)}},
        {"runs further apart are two",
         {QRect(10, 20, 5, 2), QRect(40, 20, 5, 2)},
         {QRect(10, 16, 5, 16), QRect(40, 16, 5, 16)}},
        {"a shape across bands",
         {QRect(0, 10, 50, 30)},
         {QRect(0, 0, 50, 16), QRect(0, 16, 50, 16), QRect(0, 32, 50, 16)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = withSquares(size, c.squares);
        const QList<QRect> parts = visibleParts(image, 4, 16);
        // The comparison is ordered: bands from top to bottom, and runs from left to right within
        // a band.
        EXPECT_EQ(std::vector<QRect>(parts.begin(), parts.end()), c.parts);
        expectCovered(image, parts);
    }
    EXPECT_TRUE(visibleParts(QImage()).isEmpty());
    // An opaque picture is visible everywhere.
    QImage opaque(size, QImage::Format_RGB32);
    // RGB32 has no alpha channel and its pixels read as alpha 255, so a single band is one run as
    // wide as the picture.
    opaque.fill(Qt::black);
    EXPECT_EQ(visibleParts(opaque, 1), QList<QRect>{QRect(QPoint(0, 0), size)});
}

// The glass at the screen's corners and the glare are drawn only where they show, and the window
// shows them exactly as they are painted: over a background, what a window draws of them is the
// picture QPainter paints, and only a small share of the screen is blended.
TEST(VisibleParts, TheScreensGlassAndGlareAreDrawnOnlyWhereTheyShow) {
    const QSize screen(272, 480);
    for (const bool glare : {false, true}) {
        SCOPED_TRACE(glare ? "glare" : "glass at the corners");
        QQuickWindow window;
        window.resize(screen);
        window.setColor(QColor(200, 120, 40));
        // Declared after the window and therefore destroyed before it, while the content item it
        // was given still exists.
        std::unique_ptr<QQuickPaintedItem> item;
        if (glare)
            item = std::make_unique<Glare>(window.contentItem());
        else
            item = std::make_unique<ScreenBezel>(window.contentItem());
        item->setSize(screen);
        window.show();
        const QImage shown = window.grabWindow().convertToFormat(QImage::Format_RGB32);
        const double scale = window.effectiveDevicePixelRatio();

        QImage expected((QSizeF(screen) * scale).toSize(), QImage::Format_RGB32);
        expected.fill(QColor(200, 120, 40));
        // The item is painted on a transparent picture first and blended over the background in
        // one step. Painting straight onto the background could round differently where strokes
        // overlap, and the alpha is needed below to find the visible parts.
        QImage picture = transparent(expected.size());
        {
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(scale, scale);
            item->paint(&painter);
        }
        QPainter(&expected).drawImage(0, 0, picture);
        // The loop reads both images at the same coordinates, so differing sizes must end the test
        // here.
        ASSERT_EQ(shown.size(), expected.size());
        long apart = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                apart += shown.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(apart, 0);

        // The parts do not overlap, so their areas add up to the pixels blended. At one pixel a
        // point the picture has 272 * 480 = 130560 pixels, and the 0.02 limit allows about 2611 of
        // them.
        long partPixels = 0;
        const QList<QRect> parts = visibleParts(picture);
        for (const QRect& part : parts)
            partPixels += long(part.width()) * part.height();
        EXPECT_LT(double(partPixels) / (double(picture.width()) * picture.height()),
                  glare ? 0.7 : 0.02);
        expectCovered(picture, parts);
    }
}

} // namespace
} // namespace kelo
