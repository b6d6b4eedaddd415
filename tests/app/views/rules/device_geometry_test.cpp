#include "app/views/rules/device_geometry.h"

#include <gtest/gtest.h>

namespace kelo {
namespace {

TEST(DeviceGeometry, WindowContentSizeRoundsHalvesAwayFromZero) {
    struct Case {
        double scale;
        QSize size;
    };
    const Case cases[] = {
        {1.0, {300, 590}}, {1.25, {375, 738}}, {0.8, {240, 472}},
        {1.5, {450, 885}}, {2.0, {600, 1180}}, {0.75, {225, 443}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceGeometry::windowContentSize(c.scale), c.size) << c.scale;
}

TEST(DeviceGeometry, FittingScaleIsTheSmallerRatio) {
    EXPECT_DOUBLE_EQ(DeviceGeometry::fittingScale({450, 885}), 1.5);
    EXPECT_DOUBLE_EQ(DeviceGeometry::fittingScale({240, 472}), 0.8);
    EXPECT_DOUBLE_EQ(DeviceGeometry::fittingScale({600, 590}), 1.0);
    EXPECT_DOUBLE_EQ(DeviceGeometry::fittingScale({300, 1180}), 1.0);
    EXPECT_DOUBLE_EQ(DeviceGeometry::fittingScale({0, 0}), 0.0);
}

TEST(DeviceGeometry, ShadowMarginsFollowTheScaleAndLieLowerThanTheBody) {
    struct Case {
        double scale;
        QMargins margins; // left, top, right, bottom
    };
    const Case cases[] = {
        {1.0, {36, 28, 36, 44}}, {0.8, {29, 23, 29, 36}}, {1.25, {45, 35, 45, 55}},
        {1.5, {54, 42, 54, 66}}, {0, {36, 28, 36, 44}},   {-2, {36, 28, 36, 44}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceGeometry::shadowMargins(c.scale), c.margins) << c.scale;
}

TEST(DeviceGeometry, AWindowIsPlacedInsideTheWorkArea) {
    const QRect area(0, 30, 1920, 1050); // a 1080-pixel screen less a panel at the top
    struct Case {
        const char* name;
        QPoint at;
        QSize size;
        QPoint placed;
    };
    const Case cases[] = {
        {"fits where it is", {100, 100}, {450, 885}, {100, 100}},
        {"Extra Large below the bottom edge", {735, 244}, {450, 885}, {735, 195}},
        {"off the right edge", {1800, 100}, {300, 590}, {1620, 100}},
        {"above and left of the area", {-40, 0}, {300, 590}, {0, 30}},
        {"taller than the area keeps its top inside", {10, 400}, {300, 1200}, {10, 30}},
        {"exactly the area", {0, 30}, {1920, 1050}, {0, 30}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceGeometry::placedInside(c.at, c.size, area), c.placed) << c.name;
}

TEST(DeviceGeometry, GlassOutlineOfTheFrameAtTheOrigin) {
    const QPainterPath glass = DeviceGeometry::glassOutline(QRectF(0, 0, 288, 520));
    EXPECT_EQ(QPointF(glass.elementAt(0)), QPointF(30, 0));
    EXPECT_TRUE(glass.elementAt(0).isMoveTo());
    EXPECT_EQ(glass.boundingRect(), QRectF(0, 0, 288, 530));

    // The tab's foot: a straight edge at y 530 from x 196 to x 92.
    bool foot = false;
    for (int e = 1; e < glass.elementCount(); ++e) {
        const QPointF from = glass.elementAt(e - 1), to = glass.elementAt(e);
        if (glass.elementAt(e).isLineTo() && from == QPointF(196, 530) && to == QPointF(92, 530))
            foot = true;
    }
    EXPECT_TRUE(foot);

    struct Probe {
        QPointF point;
        bool inside;
    };
    const Probe probes[] = {
        {{144, 260}, true}, // the middle
        {{2, 2}, false},    // outside the rounded top-left corner
        {{286, 2}, false},  // outside the rounded top-right corner
        {{9, 9}, true},     // inside the corner's arc
        {{1, 513}, true},   // the square bottom-left corner, above the bottom edge at 514
        {{1, 515}, false},  // below it
        {{287, 515}, false},
        {{144, 529}, true}, // the tab reaches down to 530
        {{144, 531}, false},
        {{93, 528}, true}, // the tab's foot spans 92 to 196
        {{195, 528}, true},
        {{80, 516}, false}, // beside the tab, below the bottom edge
        {{208, 516}, false},
        {{83, 516}, true}, // the tab widens towards its base, 136 wide at y 514
        {{205, 516}, true},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(glass.contains(p.point), p.inside) << p.point.x() << ',' << p.point.y();
}

TEST(DeviceGeometry, GlassOutlineMovesWithItsRectangleAndKeepsItsFixedDistances) {
    const QPainterPath atOrigin = DeviceGeometry::glassOutline(QRectF(0, 0, 288, 520));
    const QPainterPath moved = DeviceGeometry::glassOutline(QRectF(6, 6, 288, 520));
    EXPECT_EQ(moved.boundingRect(), atOrigin.boundingRect().translated(6, 6));
    const QPainterPath wide = DeviceGeometry::glassOutline(QRectF(0, 0, 400, 300));
    EXPECT_EQ(wide.boundingRect(), QRectF(0, 0, 400, 310));
    EXPECT_TRUE(wide.contains(QPointF(200, 309)));
    EXPECT_TRUE(wide.contains(QPointF(200 - 51, 309)));
    EXPECT_FALSE(wide.contains(QPointF(200 - 60, 309)));
}

TEST(DeviceGeometry, ContinuousRoundedRectStaysInsideItsRectangleAndRoundsTheCorners) {
    const QRectF body(0, 0, 300, 590);
    const QPainterPath path = DeviceGeometry::continuousRoundedRect(body, 38);
    EXPECT_EQ(path.boundingRect(), body);
    EXPECT_TRUE(path.contains(QPointF(150, 295)));
    EXPECT_TRUE(path.contains(QPointF(150, 1)));
    EXPECT_TRUE(path.contains(QPointF(1, 295)));
    for (const QPointF corner :
         {QPointF(2, 2), QPointF(298, 2), QPointF(2, 588), QPointF(298, 588)})
        EXPECT_FALSE(path.contains(corner)) << corner.x() << ',' << corner.y();
    // Without a radius it is the rectangle itself.
    const QPainterPath square = DeviceGeometry::continuousRoundedRect(body, 0);
    EXPECT_TRUE(square.contains(QPointF(0.5, 0.5)));
    // A radius larger than half the short side is clamped.
    EXPECT_EQ(DeviceGeometry::continuousRoundedRect(QRectF(0, 0, 20, 10), 50).boundingRect(),
              QRectF(0, 0, 20, 10));
}

} // namespace
} // namespace kelo
