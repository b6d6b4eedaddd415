#include "../drawn_ribbons.h"
#include "app/views/rules/ribbons.h"

#include <QImage>
#include <QPainter>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace kelo {
namespace {

constexpr QSizeF screen(272, 480);

// Element 0 starts the upper edge, elements 1 to 40 continue it left to right, and elements 41
// to 81 are the lower edge from k = 40 back to k = 0.
QPointF upper(const QPainterPath& path, int k) {
    return path.elementAt(k);
}
QPointF lower(const QPainterPath& path, int k) {
    return path.elementAt(41 + (40 - k));
}

TEST(Ribbons, PathSamplesBothEdgesAtFortyOnePoints) {
    const QPainterPath path = Ribbons::path(0, screen, 0);
    // Two edges of 41 samples and the line that closes the outline.
    ASSERT_EQ(path.elementCount(), 83);
    EXPECT_TRUE(path.elementAt(0).isMoveTo());
    for (int e = 1; e < path.elementCount(); ++e)
        EXPECT_TRUE(path.elementAt(e).isLineTo()) << e;
    for (int k = 0; k <= 40; ++k) {
        EXPECT_DOUBLE_EQ(upper(path, k).x(), 272.0 * k / 40) << k;
        EXPECT_DOUBLE_EQ(lower(path, k).x(), 272.0 * k / 40) << k;
    }
    EXPECT_EQ(QPointF(path.elementAt(82)), upper(path, 0));
}

TEST(Ribbons, PathFollowsTheWaveFormula) {
    struct Case {
        int index;
        double t;
        int k;
        double upperY;
        double lowerY;
    };
    // Values of the formula worked out independently for a 272 × 480 canvas.
    const Case cases[] = {
        {0, 0, 0, 131.6, 183.9921542959637},
        {0, 0, 40, 114.10547180008233, 239.80572592142215},
        {3, 10, 20, 204.2204460995321, 175.50479182545783},
        {6, 123.5, 7, 187.02417441244543, 250.2417087901752},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ribbon " << c.index << " t " << c.t << " k " << c.k);
        const QPainterPath path = Ribbons::path(c.index, screen, c.t);
        EXPECT_NEAR(upper(path, c.k).y(), c.upperY, 1e-9);
        EXPECT_NEAR(lower(path, c.k).y(), c.lowerY, 1e-9);
    }
}

// Today's times are some eight hundred million seconds: the phases, taken a turn at a time, give
// the formula's values still.
TEST(Ribbons, PathFollowsTheFormulaAtTodaysTimes) {
    const struct {
        int index;
        double t;
        int k;
        double upperY, lowerY;
    } cases[] = {
        {2, 811'000'000, 30, 214.60273476265607, 170.49273669966513},
        {5, 810'000'000.5, 3, 236.2359543782522, 279.6740628909379},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ribbon " << c.index << " t " << c.t << " k " << c.k);
        const QPainterPath path = Ribbons::path(c.index, screen, c.t);
        EXPECT_NEAR(upper(path, c.k).y(), c.upperY, 1e-5);
        EXPECT_NEAR(lower(path, c.k).y(), c.lowerY, 1e-5);
    }
}

TEST(Ribbons, PathsAreTheSevenOutlinesInOrder) {
    const Ribbons::Outlines outlines = Ribbons::paths(screen, 99.5);
    for (int i = 0; i < Ribbons::count; ++i)
        EXPECT_EQ(outlines[static_cast<size_t>(i)], Ribbons::path(i, screen, 99.5)) << i;
}

TEST(Ribbons, EachRibbonLiesSixteenPointsBelowThePreviousAtTheSamePhase) {
    // Ribbon i at time t has the phase of ribbon 0 at t + 0.9 i / 0.35, so only the offset differs.
    for (int i = 1; i < Ribbons::count; ++i) {
        const QPainterPath ribbon = Ribbons::path(i, screen, 4);
        const QPainterPath first = Ribbons::path(0, screen, 4 + 0.9 * i / 0.35);
        for (int k : {0, 13, 40})
            EXPECT_NEAR(upper(ribbon, k).y() - upper(first, k).y(), 16.0 * i, 1e-6)
                << i << ' ' << k;
    }
}

TEST(Ribbons, ColoursAreTheSevenInDrawingOrder) {
    const std::array<QColor, 7> expected{
        QColor(255, 45, 111), QColor(255, 176, 0), QColor(25, 211, 197), QColor(106, 61, 255),
        QColor(166, 226, 46), QColor(255, 90, 31), QColor(27, 161, 226)};
    EXPECT_EQ(Ribbons::colors(), expected);
}

TEST(Ribbons, ReferenceTimeCountsSecondsFromTheStartOf2001Utc) {
    const QTimeZone utc = QTimeZone::utc();
    EXPECT_DOUBLE_EQ(Ribbons::referenceTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0), utc)), 0);
    EXPECT_DOUBLE_EQ(Ribbons::referenceTime(QDateTime(QDate(2001, 1, 1), QTime(0, 1, 0, 500), utc)),
                     60.5);
    EXPECT_DOUBLE_EQ(Ribbons::referenceTime(QDateTime(QDate(2000, 12, 31), QTime(23, 59, 59), utc)),
                     -1);
    // The same instant in another zone is the same time.
    EXPECT_DOUBLE_EQ(
        Ribbons::referenceTime(QDateTime(QDate(2001, 1, 1), QTime(1, 0), QTimeZone(3600))), 0);
}

QImage drawn(double t) {
    return drawnRibbons(screen, t);
}

TEST(Ribbons, DrawIsAPureFunctionOfSizeAndTime) {
    const QImage first = drawn(812.25);
    EXPECT_EQ(first, drawn(812.25));
    EXPECT_NE(first, drawn(812.5));
}

TEST(Ribbons, DrawPaintsTheBandsAndLeavesTheTopAndBottomClear) {
    for (double t : {0.0, 9.0, 811'000'000.0}) {
        SCOPED_TRACE(t);
        const QImage image = drawn(t);
        // The bands stay between about 60 and 445 points from the top at any time.
        for (int y : {0, 30, 55, 450, 479})
            for (int x = 0; x < 272; x += 17)
                EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << x << ',' << y;
        // Halfway between ribbon 0's edges its colour shows (screen-blended over what is below).
        const QPainterPath path = Ribbons::path(0, screen, t);
        const QPointF top = upper(path, 20), bottom = lower(path, 20);
        if (bottom.y() - top.y() > 8) {
            const QRgb middle = image.pixel(QPointF(top.x(), (top.y() + bottom.y()) / 2).toPoint());
            EXPECT_GT(qAlpha(middle), 80);
        }
    }
}

} // namespace
} // namespace kelo
