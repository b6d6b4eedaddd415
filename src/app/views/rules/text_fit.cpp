#include "app/views/rules/text_fit.h"

#include <QFont>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

namespace kelo {

namespace {

// Whether `text` at `pixels` wraps into at most `lines` lines of `width` no taller than `height`
// (pixels): laid out as the device's texts draw, at twice their size.
bool fits(const QString& text, int pixels, int weight, double width, double height, int lines) {
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(pixels);
    font.setWeight(QFont::Weight(weight));
    font.setHintingPreference(QFont::PreferNoHinting);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int count = 0;
    double used = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (++count > lines) break;
        used += line.height();
    }
    layout.endLayout();
    return count <= lines && used <= height + 1;
}

} // namespace

double TextFit::size(const QString& text, double size, double minimumSize, int weight,
                     double width, double height, int lines) {
    const int largest = static_cast<int>(std::lround(size * 2));
    const int smallest = static_cast<int>(std::lround(std::min(minimumSize, size) * 2));
    if (text.isEmpty() || width <= 0 || lines < 1) return largest / 2.0;
    for (int pixels = largest; pixels > smallest; --pixels)
        if (fits(text, pixels, weight, width * 2, height * 2, lines)) return pixels / 2.0;
    return smallest / 2.0;
}

} // namespace kelo
