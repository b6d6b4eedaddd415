#include "app/views/painting/ribbon_raster.h"

#include "app/views/rules/ribbons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kelo {
namespace {

// Red, green, blue and a lane unused, worked on at once.
using Lanes = float __attribute__((vector_size(16)));

// How much of a pixel lies above a line that crosses its left edge `a` and its right edge `b`
// below the pixel's top, in pixels: the mean over the pixel's width of the line's depth into
// it, between 0 and 1.
float depth(float a, float b) {
    const auto integral = [](float s) { return s <= 0 ? 0.0f : s >= 1 ? s - 0.5f : s * s / 2; };
    if (std::abs(b - a) < 1e-3f) return std::clamp((a + b) / 2, 0.0f, 1.0f);
    return (integral(b) - integral(a)) / (b - a);
}

Lanes premultiplied(const QColor& color) {
    const auto alpha = static_cast<float>(color.alphaF());
    return Lanes{static_cast<float>(color.redF()) * alpha,
                 static_cast<float>(color.greenF()) * alpha,
                 static_cast<float>(color.blueF()) * alpha, 0};
}

// One ribbon in the picture's pixels: the rows of its upper and lower bound at the picture's
// column boundaries, and its premultiplied gradient, strong + change × g.
struct Ribbon {
    std::vector<float> low;
    std::vector<float> high;
    Lanes strong{};
    Lanes change{};
};

Ribbon ribbon(int index, QSizeF size, double t, double scale, double top, int columns) {
    const Ribbons::Edges edges = Ribbons::edges(index, size, t);
    const double width = size.width();
    const double step = Ribbons::sampleX(1, width);
    Ribbon shape;
    shape.low.resize(static_cast<std::size_t>(columns) + 1);
    shape.high.resize(static_cast<std::size_t>(columns) + 1);
    for (int column = 0; column <= columns; ++column) {
        const double x = std::min(column / scale, width);
        const int k = std::min(static_cast<int>(x / step), Ribbons::samples - 2);
        const double f = x / step - k;
        const auto at = [&](const std::array<double, Ribbons::samples>& edge) {
            const double y =
                edge[static_cast<std::size_t>(k)] +
                (edge[static_cast<std::size_t>(k) + 1] - edge[static_cast<std::size_t>(k)]) * f;
            return static_cast<float>((y - top) * scale);
        };
        const float upper = at(edges.upper), lower = at(edges.lower);
        shape.low[static_cast<std::size_t>(column)] = std::min(upper, lower);
        shape.high[static_cast<std::size_t>(column)] = std::max(upper, lower);
    }
    const Ribbons::Gradient gradient = Ribbons::gradient(index, size);
    shape.strong = premultiplied(gradient.strong);
    shape.change = premultiplied(gradient.weak) - shape.strong;
    return shape;
}

} // namespace

void paintRibbons(QImage& image, QSizeF size, double t, double scale, double top) {
    image.fill(Qt::black);
    const int columns = image.width(), rows = image.height();
    if (columns == 0 || rows == 0 || size.isEmpty() || scale <= 0) return;
    std::array<Ribbon, Ribbons::count> ribbons;
    for (int i = 0; i < Ribbons::count; ++i)
        ribbons[static_cast<std::size_t>(i)] = ribbon(i, size, t, scale, top, columns);
    // The gradient's position at a pixel's centre, (x·end.x + y·end.y) / |end|², in points.
    const QPointF end = Ribbons::gradient(0, size).end;
    const double length = end.x() * end.x() + end.y() * end.y();
    const auto down = static_cast<float>(end.y() / scale / length);
    const Lanes fourDown = Lanes{0, 1, 2, 3} * down;
    const double canvasWidth = size.width() * scale;
    // The column being painted, four rows a lane: what is left of the black in each channel
    // (1 − the channel so far), and the cover of the ribbon being laid.
    const int quads = (rows + 3) / 4;
    std::vector<Lanes> red(static_cast<std::size_t>(quads)), green(red), blue(red), cover(red);
    const auto quad = [](int row) { return static_cast<std::size_t>(row) / 4; };
    const auto laneOf = [](int row) { return static_cast<int>(static_cast<unsigned>(row) % 4); };
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int column = 0; column < columns; ++column) {
        // The canvas's last column may cover only part of a pixel.
        const auto width = static_cast<float>(std::clamp(canvasWidth - column, 0.0, 1.0));
        if (width <= 0) break;
        const auto c = static_cast<std::size_t>(column);
        int from = rows, to = 0;
        for (const Ribbon& shape : ribbons) {
            from = std::min(from,
                            static_cast<int>(std::floor(std::min(shape.low[c], shape.low[c + 1]))));
            to = std::max(to,
                          static_cast<int>(std::ceil(std::max(shape.high[c], shape.high[c + 1]))));
        }
        from = std::max(from, 0);
        to = std::min(to, rows);
        if (from >= to) continue;
        const std::size_t firstQuad = quad(from), endQuad = quad(to + 3);
        for (std::size_t q = firstQuad; q < endQuad; ++q)
            red[q] = green[q] = blue[q] = Lanes{1, 1, 1, 1};
        const auto across = static_cast<float>(
            ((column + 0.5) / scale * end.x() + (0.5 / scale + top) * end.y()) / length);
        for (const Ribbon& shape : ribbons) {
            const float low0 = shape.low[c], low1 = shape.low[c + 1];
            const float high0 = shape.high[c], high1 = shape.high[c + 1];
            const int first = std::max(0, static_cast<int>(std::floor(std::min(low0, low1))));
            const int last = std::min(rows, static_cast<int>(std::ceil(std::max(high0, high1))));
            if (first >= last) continue;
            // Rows wholly inside the ribbon.
            const int inside = std::max(first, static_cast<int>(std::ceil(std::max(low0, low1))));
            const int outside =
                std::min(last, static_cast<int>(std::floor(std::min(high0, high1))));
            const std::size_t begin = quad(first), finish = quad(last + 3);
            for (std::size_t q = begin; q < finish; ++q)
                cover[q] = Lanes{};
            const auto edgeRows = [&](int above, int below) {
                for (int row = above; row < below; ++row) {
                    const auto y = static_cast<float>(row);
                    cover[quad(row)][laneOf(row)] =
                        width * (depth(high0 - y, high1 - y) - depth(low0 - y, low1 - y));
                }
            };
            const auto insideRows = [&](int above, int below) {
                for (int row = above; row < below; ++row)
                    cover[quad(row)][laneOf(row)] = width;
            };
            if (inside < outside) {
                edgeRows(first, inside);
                // Whole quads of rows inside at once.
                const int wholeFrom = (inside + 3) / 4 * 4, wholeTo = outside / 4 * 4;
                if (wholeFrom < wholeTo) {
                    insideRows(inside, wholeFrom);
                    for (std::size_t q = quad(wholeFrom); q < quad(wholeTo); ++q)
                        cover[q] = Lanes{} + width;
                    insideRows(wholeTo, outside);
                } else {
                    insideRows(inside, outside);
                }
                edgeRows(outside, last);
            } else {
                edgeRows(first, last);
            }
            for (std::size_t q = begin; q < finish; ++q) {
                const float start = across + down * static_cast<float>(4 * q);
                Lanes g = start + fourDown;
                if (!(start >= 0 && g[3] <= 1))
                    for (int lane = 0; lane < 4; ++lane)
                        g[lane] = std::clamp(g[lane], 0.0f, 1.0f);
                const Lanes k = cover[q];
                red[q] *= 1 - (shape.strong[0] + shape.change[0] * g) * k;
                green[q] *= 1 - (shape.strong[1] + shape.change[1] * g) * k;
                blue[q] *= 1 - (shape.strong[2] + shape.change[2] * g) * k;
            }
        }
        using Words = unsigned __attribute__((vector_size(16)));
        const auto level = [](Lanes left) {
            return __builtin_convertvector((1 - left) * 255.0f + 0.5f, Words);
        };
        for (std::size_t q = firstQuad; q < endQuad; ++q) {
            const Words pixels =
                0xff000000U | level(red[q]) << 16 | level(green[q]) << 8 | level(blue[q]);
            const int row0 = static_cast<int>(4 * q);
            for (int lane = 0; lane < 4 && row0 + lane < rows; ++lane)
                reinterpret_cast<QRgb*>(bits + (row0 + lane) * stride)[column] = pixels[lane];
        }
    }
}

} // namespace kelo
