/*
 * Computes and paints the ribbons for one moment. Two sampled edges become a closed outline, the
 * outlines of all ribbons are gathered in drawing order, and the fill lays a gradient into each.
 * Computing outlines and filling them are separate steps, so a caller can prepare the outlines
 * first and paint them later.
 */
#include "app/views/rules/ribbons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimeZone>
#include <cmath>

namespace kelo::Ribbons {

// The table is built once, on the first call; C++ makes that initialization thread-safe.
const std::array<QColor, count>& colors() {
    static const std::array<QColor, count> table{
        QColor(255, 45, 111), QColor(255, 176, 0), QColor(25, 211, 197), QColor(106, 61, 255),
        QColor(166, 226, 46), QColor(255, 90, 31), QColor(27, 161, 226)};
    return table;
}

// The middle line falls from 0.22 to 0.42 of the height across the canvas, and each further ribbon
// starts 16 points lower. Two waves ride on it, the first growing towards the right.
Edges edges(int index, QSizeF size, double t) {
    const double w = size.width(), h = size.height();
    // The phases taken modulo a turn first: at a time of some hundred million seconds a sine
    // would otherwise reduce its argument the slow way at every sample, to the same value.
    constexpr double turn = 2 * M_PI;
    const double wave = 0.35 * t;
    const double phi = std::fmod(wave, turn) + 0.9 * index;
    // The slower phase needs its own modulo: scaling the already reduced wave by 0.7 would make it
    // jump at every full turn.
    const double psi = std::fmod(0.7 * wave, turn) + 0.7 * 0.9 * index;
    const auto y = [&](double x, double delta) {
        // An empty canvas would otherwise divide by zero.
        const double u = w > 0 ? x / w : 0;
        return 16.0 * index + h * (0.22 + 0.5 * 0.4 * u) +
               (u + 0.4) * 46 * std::sin(phi + 5 * u + delta) + 26 * std::cos(3 * u - psi);
    };
    Edges edges;
    for (int k = 0; k < samples; ++k) {
        const double x = sampleX(k, w);
        edges.upper[static_cast<size_t>(k)] = y(x, 0);
        edges.lower[static_cast<size_t>(k)] = y(x, 1.6) + 34 + 20 * std::sin(phi + x / 40);
    }
    return edges;
}

QPainterPath path(int index, QSizeF size, double t) {
    const Edges edge = edges(index, size, t);
    const double w = size.width();
    QPainterPath outline;
    outline.moveTo(sampleX(0, w), edge.upper[0]);
    for (int k = 1; k < samples; ++k)
        outline.lineTo(sampleX(k, w), edge.upper[static_cast<size_t>(k)]);
    // Running back from the right makes the two edges one loop around the ribbon.
    for (int k = samples - 1; k >= 0; --k)
        outline.lineTo(sampleX(k, w), edge.lower[static_cast<size_t>(k)]);
    outline.closeSubpath();
    return outline;
}

Outlines paths(QSizeF size, double t) {
    Outlines outlines;
    for (int i = 0; i < count; ++i)
        outlines[static_cast<size_t>(i)] = path(i, size, t);
    return outlines;
}

void draw(QPainter& painter, QSizeF size, double t) {
    fill(painter, size, paths(size, t));
}

// `index` must lie in 0 to count - 1, as it is not checked here.
Gradient gradient(int index, QSizeF size) {
    QColor strong = colors()[static_cast<size_t>(index)];
    QColor weak = strong;
    strong.setAlphaF(0.95f);
    weak.setAlphaF(0.35f);
    return {strong, weak, QPointF(size.width(), 0.6 * size.height())};
}

void fill(QPainter& painter, QSizeF size, const Outlines& outlines) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Screen);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const Gradient colours = Ribbons::gradient(i, size);
        QLinearGradient gradient(QPointF(0, 0), colours.end);
        gradient.setColorAt(0, colours.strong);
        gradient.setColorAt(1, colours.weak);
        QPainterPath outline = outlines[static_cast<size_t>(i)];
        // Counts areas wound either way as inside, so the ribbon stays filled where its edges
        // cross. The rule is set on a copy because the outlines are const.
        outline.setFillRule(Qt::WindingFill);
        painter.fillPath(outline, gradient);
    }
    painter.restore();
}

// Keeps milliseconds as a fraction; times before the reference are negative.
double referenceTime(const QDateTime& time) {
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return static_cast<double>(reference.msecsTo(time)) / 1000.0;
}

} // namespace kelo::Ribbons
