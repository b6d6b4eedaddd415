/*
 * Compares the picture Glare paints with a reference gradient filled over the whole item, pixel by
 * pixel, for several gradient ends. Both go through painted(), so they share the image format, the
 * transparent ground and the antialiasing, and differ only in what is drawn.
 */
#include "app/views/painting/device_surface_items.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace kelo {
namespace {

QImage painted(const std::function<void(QPainter&)>& paint, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return image;
}

// The glare fills only where its gradient has not ended yet; the picture is the one of the
// gradient over the whole item, whichever way the gradient runs and wherever it ends.
TEST(GlarePicture, IsTheGradientOverTheWholeItem) {
    const QSizeF size(288, 520);
    // Ends are fractions of the item's size: {0.7, 0.45} lies at (201.6, 234) in 288 × 520. {1.6,
    // 0.1} and {3, 3} lie outside the item.
    const QPointF ends[] = {{0.7, 0.45}, {1, 1}, {0.2, 0.9}, {1.6, 0.1}, {0.05, 0.02}, {3, 3}};
    for (const QPointF end : ends) {
        SCOPED_TRACE(testing::Message() << end.x() << ',' << end.y());
        Glare glare;
        glare.setSize(size);
        glare.setStrength(0.3);
        glare.setEnd(end);
        const QImage cut = painted([&](QPainter& painter) { glare.paint(&painter); },
                                   size.toSize());
        const QImage whole = painted(
            [&](QPainter& painter) {
                // Past its end a QLinearGradient goes on with its last colour, here fully
                // transparent.
                QLinearGradient gradient(QPointF(0, 0),
                                         QPointF(end.x() * size.width(), end.y() * size.height()));
                gradient.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.3f));
                gradient.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
                painter.fillRect(QRectF(QPointF(0, 0), size), gradient);
            },
            size.toSize());
        int largest = 0, lit = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x) {
                // Both pictures are white on transparent, so alpha alone carries the difference.
                const int a = qAlpha(cut.pixel(x, y)), b = qAlpha(whole.pixel(x, y));
                largest = std::max(largest, std::abs(a - b));
                lit += a > 0;
            }
        // One level of 255 is left for rounding. Requiring lit pixels keeps two empty pictures
        // from passing as equal.
        EXPECT_LE(largest, 1);
        EXPECT_GT(lit, 0);
    }
}

} // namespace
} // namespace kelo
