#include "app/views/painting/ribbon_raster.h"

#include "app/views/rules/ribbons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace kelo {
namespace {

// Eight rows of a column worked on at once.
constexpr int lanes = 8;
using Lanes = float __attribute__((vector_size(4 * lanes)));

// How much of a pixel lies above a line that crosses its left edge `a` and its right edge `b`
// below the pixel's top, in pixels: the mean over the pixel's width of the line's depth into
// it, between 0 and 1.
float depth(float a, float b) {
    const auto integral = [](float s) { return s <= 0 ? 0.0f : s >= 1 ? s - 0.5f : s * s / 2; };
    if (std::abs(b - a) < 1e-3f) return std::clamp((a + b) / 2, 0.0f, 1.0f);
    return (integral(b) - integral(a)) / (b - a);
}

// Red, green and blue.
using Colour = std::array<float, 3>;

Colour premultiplied(const QColor& color) {
    const auto alpha = static_cast<float>(color.alphaF());
    return {static_cast<float>(color.redF()) * alpha, static_cast<float>(color.greenF()) * alpha,
            static_cast<float>(color.blueF()) * alpha};
}

// One ribbon in the picture's pixels: the rows of its upper and lower bound at the picture's
// column boundaries, and its premultiplied gradient, strong + change × g.
struct Ribbon {
    std::vector<float> low;
    std::vector<float> high;
    Colour strong{};
    Colour change{};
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
    const Colour weak = premultiplied(gradient.weak);
    for (std::size_t channel = 0; channel < 3; ++channel)
        shape.change[channel] = weak[channel] - shape.strong[channel];
    return shape;
}

} // namespace

// Built for AVX2 as well, chosen when the processor has it: eight rows fit one register there.
__attribute__((target_clones("avx2", "default"))) void paintRibbons(QImage& image, QSizeF size,
                                                                    double t, double scale,
                                                                    double top) {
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
    const Lanes laneDown = Lanes{0, 1, 2, 3, 4, 5, 6, 7} * down;
    const double canvasWidth = size.width() * scale;
    // The column being painted, `lanes` rows a vector: what is left of the black in each
    // channel (1 − the channel so far), and the cover of the ribbon being laid.
    const int quads = (rows + lanes - 1) / lanes;
    // Made here, not through a library template, which would pass vectors in another ABI than
    // the AVX2 build of this function.
    const auto newColumn = [quads] { return std::unique_ptr<Lanes[]>(new Lanes[quads]()); };
    const auto red = newColumn(), green = newColumn(), blue = newColumn(), cover = newColumn();
    const auto quad = [](int row) { return static_cast<std::size_t>(row) / lanes; };
    const auto laneOf = [](int row) {
        return static_cast<int>(static_cast<unsigned>(row) % lanes);
    };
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
        const std::size_t firstQuad = quad(from), endQuad = quad(to + lanes - 1);
        for (std::size_t q = firstQuad; q < endQuad; ++q)
            red[q] = green[q] = blue[q] = Lanes{} + 1;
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
            const std::size_t begin = quad(first), finish = quad(last + lanes - 1);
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
                // Whole vectors of rows inside at once.
                const int wholeFrom = (inside + lanes - 1) / lanes * lanes,
                          wholeTo = outside / lanes * lanes;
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
                const float start = across + down * static_cast<float>(lanes * q);
                Lanes g = start + laneDown;
                if (!(start >= 0 && g[lanes - 1] <= 1))
                    for (int lane = 0; lane < lanes; ++lane)
                        g[lane] = std::clamp(g[lane], 0.0f, 1.0f);
                const Lanes k = cover[q];
                red[q] *= 1 - (shape.strong[0] + shape.change[0] * g) * k;
                green[q] *= 1 - (shape.strong[1] + shape.change[1] * g) * k;
                blue[q] *= 1 - (shape.strong[2] + shape.change[2] * g) * k;
            }
        }
        using Words = unsigned __attribute__((vector_size(4 * lanes)));
        for (std::size_t q = firstQuad; q < endQuad; ++q) {
            const Words r = __builtin_convertvector((1 - red[q]) * 255.0f + 0.5f, Words);
            const Words g = __builtin_convertvector((1 - green[q]) * 255.0f + 0.5f, Words);
            const Words b = __builtin_convertvector((1 - blue[q]) * 255.0f + 0.5f, Words);
            const Words pixels = 0xff000000U | r << 16 | g << 8 | b;
            const int row0 = static_cast<int>(lanes * q);
            for (int lane = 0; lane < lanes && row0 + lane < rows; ++lane)
                reinterpret_cast<QRgb*>(bits + (row0 + lane) * stride)[column] = pixels[lane];
        }
    }
}

} // namespace kelo
