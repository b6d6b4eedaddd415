#include "app/views/painting/ribbon_picture.h"
#include "app/views/painting/ribbons_item.h"
#include "app/views/rules/ribbons.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace kelo {
namespace {

constexpr QSizeF screen(272, 480);

// The ribbons at full density laid over black, `pixelsPerPoint` pixels a point.
QImage overBlack(double t, double pixelsPerPoint) {
    QImage image((screen * pixelsPerPoint).toSize(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.scale(pixelsPerPoint, pixelsPerPoint);
    Ribbons::draw(painter, screen, t);
    return image;
}

// How far apart two pictures of one size are: the mean difference of a channel in levels, and
// the share of channels more than 24 levels apart (what an edge half a pixel softer gives).
struct Apart {
    double mean = 0;
    double far = 0;
};
Apart apart(const QImage& a, const QImage& b) {
    double sum = 0;
    long far = 0, channels = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                sum += std::abs(d);
                far += std::abs(d) > 24;
                ++channels;
            }
        }
    return {sum / double(channels), double(far) / double(channels)};
}

// The picture laid where the canvas shows it, over black.
QImage shown(const RibbonPicture& picture, double pixelsPerPoint) {
    QImage image((screen * pixelsPerPoint).toSize(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter(&image).drawImage(QPointF(0, picture.area.top() * pixelsPerPoint), picture.image);
    return image;
}

// The picture is what QPainter paints to the eye: a fraction of a level apart on average, hardly
// a channel noticeably different; its rows hold every ribbon.
TEST(RibbonPicture, LooksLikeTheRibbonsAtFullDensity) {
    for (double pixelsPerPoint : {1.0, 1.5, 2.0, 2.25}) {
        for (double t : {0.0, 812.25, 811'000'000.0}) {
            SCOPED_TRACE(testing::Message() << pixelsPerPoint << " pixels a point, t " << t);
            const RibbonPicture picture = RibbonPicture::paint(screen, t, pixelsPerPoint);
            ASSERT_FALSE(picture.image.isNull());
            EXPECT_FALSE(picture.image.hasAlphaChannel());
            // The picture starts on a whole row of pixels, so that they keep their place from
            // one picture to the next.
            const double top = picture.area.top() * pixelsPerPoint;
            EXPECT_EQ(top, std::round(top));
            EXPECT_EQ(picture.image.height(), std::lround(picture.area.height() * pixelsPerPoint));
            EXPECT_GE(picture.image.width(), std::lround(screen.width() * pixelsPerPoint));
            for (const QPainterPath& outline : Ribbons::paths(screen, t)) {
                EXPECT_LE(picture.area.top(), outline.boundingRect().top());
                EXPECT_GE(picture.area.bottom(),
                          std::min(screen.height(), outline.boundingRect().bottom()));
            }
            const Apart difference =
                apart(shown(picture, pixelsPerPoint), overBlack(t, pixelsPerPoint));
            EXPECT_LT(difference.mean, 0.5);
            EXPECT_LT(difference.far, 0.001);
        }
    }
}

TEST(RibbonPicture, IsAPureFunctionOfSizeTimeAndDensity) {
    const RibbonPicture first = RibbonPicture::paint(screen, 812.25, 2);
    EXPECT_EQ(first.image, RibbonPicture::paint(screen, 812.25, 2).image);
    EXPECT_NE(first.image, RibbonPicture::paint(screen, 812.5, 2).image);
    EXPECT_TRUE(RibbonPicture::paint(QSizeF(0, 480), 812.25, 2).image.isNull());
}

class Canvas : public ::testing::Test {
protected:
    Canvas() {
        window.resize(272, 480);
        window.setColor(Qt::black);
        canvas.setSize(screen);
        window.show();
    }
    bool shows(double t) {
        QElapsedTimer waited;
        waited.start();
        while (canvas.shownTime() != t && waited.elapsed() < 20000)
            QTest::qWait(5);
        return canvas.shownTime() == t;
    }
    QImage grab() { return window.grabWindow().convertToFormat(QImage::Format_RGB32); }

    QQuickWindow window;
    RibbonCanvas canvas{window.contentItem()};
};

// Each time's picture is painted away from the GUI thread and shown once it is painted: the
// window shows the ribbons of that time, and black where they do not reach.
TEST_F(Canvas, ShowsEachTimesRibbonsOncePainted) {
    const double scale = window.effectiveDevicePixelRatio();
    for (double t : {0.0, 812.25, 811'000'000.0}) {
        SCOPED_TRACE(t);
        canvas.setTime(t);
        ASSERT_TRUE(shows(t));
        const QImage image = grab();
        EXPECT_LT(apart(image, overBlack(t, scale)).mean, 1.5);
        EXPECT_EQ(image.pixel(5, 5), qRgb(0, 0, 0));
        EXPECT_EQ(image.pixel(5, image.height() - 5), qRgb(0, 0, 0));
    }
}

// A picture painted asks for the frame that shows it.
TEST_F(Canvas, EachPictureIsDrawnInAFrame) {
    int frames = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { ++frames; });
    for (double t : {10.0, 20.0, 30.0}) {
        SCOPED_TRACE(t);
        QTest::qWait(50);
        const int before = frames;
        canvas.setTime(t);
        ASSERT_TRUE(shows(t));
        QElapsedTimer waited;
        waited.start();
        while (frames == before && waited.elapsed() < 20000)
            QTest::qWait(5);
        EXPECT_GT(frames, before);
    }
}

// Times set faster than pictures are painted skip the ones between: the last one set is shown.
TEST_F(Canvas, ShowsTheLastTimeSetAfterABurst) {
    for (int i = 1; i <= 50; ++i)
        canvas.setTime(1000 + i / 24.0);
    ASSERT_TRUE(shows(1000 + 50 / 24.0));
    EXPECT_LT(apart(grab(), overBlack(1000 + 50 / 24.0, window.effectiveDevicePixelRatio())).mean,
              1.5);
}

// Running, the canvas moves on its own: its time starts at the clock's and steps a frame at each
// tick, taking the clock's time again where it would be half a frame off it (a tick late on a
// loaded machine); each picture shown is that of a time set. Stopped, it stays where it was.
TEST_F(Canvas, RunningStepsAFrameAtATickAlongTheClock) {
    constexpr double frame = RibbonCanvas::frameSeconds;
    // The bounds leave room for a loaded machine that stops the test between two lines.
    std::vector<double> set, times;
    int frameSteps = 0;
    QObject::connect(&canvas, &RibbonCanvas::timeChanged, [&] {
        const double clock = RibbonCanvas::now(), t = canvas.time();
        const bool step = !set.empty() && std::abs(t - set.back() - frame) < 1e-6;
        frameSteps += step;
        EXPECT_LE(std::abs(clock - t), (step ? frame / 2 : 0) + 0.1);
        if (!set.empty()) {
            EXPECT_GT(t, set.back());
        }
        set.push_back(t);
    });
    QObject::connect(&canvas, &RibbonCanvas::shownTimeChanged, [&] {
        if (!times.empty()) {
            EXPECT_GT(canvas.shownTime(), times.back());
        }
        times.push_back(canvas.shownTime());
        EXPECT_NE(std::find(set.begin(), set.end(), canvas.shownTime()), set.end());
    });
    const double started = RibbonCanvas::now();
    canvas.setRunning(true);
    EXPECT_TRUE(canvas.running());
    EXPECT_NEAR(canvas.time(), started, 0.5);
    QElapsedTimer waited;
    waited.start();
    while (times.size() < 12 && waited.elapsed() < 20000)
        QTest::qWait(5);
    ASSERT_GE(times.size(), 12U);
    const QImage image = grab();
    EXPECT_LT(apart(image, overBlack(canvas.shownTime(), window.effectiveDevicePixelRatio())).mean,
              1.5);
    EXPECT_GE(frameSteps, 1);

    canvas.setRunning(false);
    EXPECT_FALSE(canvas.running());
    const double stopped = canvas.time();
    QTest::qWait(300);
    EXPECT_EQ(canvas.time(), stopped);
}

// The first frame never waits for a picture: it is painted for it, at the time set.
TEST_F(Canvas, TheFirstFrameShowsTheTimeSetBeforeIt) {
    QQuickWindow other;
    other.resize(272, 480);
    other.setColor(Qt::black);
    RibbonCanvas first(other.contentItem());
    first.setSize(screen);
    first.setTime(4321.5);
    other.show();
    const QImage image = other.grabWindow().convertToFormat(QImage::Format_RGB32);
    EXPECT_LT(apart(image, overBlack(4321.5, other.effectiveDevicePixelRatio())).mean, 1.5);
}

} // namespace
} // namespace kelo
