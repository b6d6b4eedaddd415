#include "../drawn_ribbons.h"
#include "app/views/painting/ribbons_item.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <cstdlib>
#include <gtest/gtest.h>

namespace kelo {
namespace {

constexpr QSizeF screen(272, 480);

QImage drawn(double t) { return drawnRibbons(screen, t); }

// The lock screen's canvas over its black ground shows the pixels of the ribbons drawn on their
// own and laid over black, at any time. Qt's fills may round a channel of a pixel here and there
// one step apart, depending on how they split the work between threads.
TEST(RibbonCanvas, DrawsTheRibbonsOverBlack) {
    QQuickWindow window;
    window.resize(272, 480);
    window.setColor(Qt::black);
    RibbonCanvas canvas(window.contentItem());
    canvas.setSize(screen);
    window.show();
    for (double t : {0.0, 812.25, 811'000'000.0}) {
        SCOPED_TRACE(t);
        canvas.setTime(t);
        const QImage shown = window.grabWindow().convertToFormat(QImage::Format_RGB32);
        QImage expected(272, 480, QImage::Format_RGB32);
        expected.fill(Qt::black);
        QPainter(&expected).drawImage(0, 0, drawn(t));
        ASSERT_EQ(shown.size(), expected.size());
        int farApart = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x) {
                const QRgb a = shown.pixel(x, y), b = expected.pixel(x, y);
                farApart += std::abs(qRed(a) - qRed(b)) > 1 || std::abs(qGreen(a) - qGreen(b)) > 1 ||
                            std::abs(qBlue(a) - qBlue(b)) > 1;
            }
        EXPECT_EQ(farApart, 0);
    }
}

} // namespace
} // namespace kelo
