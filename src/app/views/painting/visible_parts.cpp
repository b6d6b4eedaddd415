/*
 * Finds the parts of an image that are not fully transparent and draws only those through the
 * scene graph. visibleParts() cuts the image into horizontal bands and lists the runs of visible
 * columns in each; partsNode() gives each such rectangle an image node, all sharing one texture.
 * The rectangles are in the picture's pixels, and partsNode() scales them to the target area.
 */
#include "app/views/painting/visible_parts.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace kelo {

QList<QRect> visibleParts(const QImage& image, int bands, int gap) {
    QList<QRect> parts;
    if (image.isNull() || bands <= 0) return parts;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = argb.width(), height = argb.height();
    // Rounded up so the bands cover every row: 100 rows in 8 bands make seven of 13 and a last one
    // of 9.
    const int bandHeight = (height + bands - 1) / bands;
    // Every column's pixels or-ed together, four pixels at once; their alpha tells.
    using Words = QRgb __attribute__((vector_size(16)));
    std::vector<QRgb> seen(static_cast<std::size_t>(width));
    for (int top = 0; top < height; top += bandHeight) {
        const int bottom = std::min(height, top + bandHeight);
        std::fill(seen.begin(), seen.end(), 0);
        for (int y = top; y < bottom; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            QRgb* columns = seen.data();
            int x = 0;
            for (; x + 4 <= width; x += 4) {
                Words pixels, so;
                std::memcpy(&pixels, row + x, sizeof pixels);
                std::memcpy(&so, columns + x, sizeof so);
                so |= pixels;
                std::memcpy(columns + x, &so, sizeof so);
            }
            for (; x < width; ++x)
                columns[x] |= row[x];
        }
        // Leaves only the alpha byte: zero now means the column is transparent throughout the
        // band.
        for (QRgb& column : seen)
            column >>= 24;
        int x = 0;
        while (x < width) {
            while (x < width && seen[static_cast<std::size_t>(x)] == 0)
                ++x;
            if (x == width) break;
            const int left = x;
            int right = x; // the last visible column of the run
            // The run ends once x is more than `gap` past the last visible column. With columns 2,
            // 3 and 6 visible, a gap of 3 gives one part, 2 to 6; a gap of 2 gives two, 2 to 3 and
            // 6 alone.
            while (x < width && x - right <= gap) {
                if (seen[static_cast<std::size_t>(x)] != 0) right = x;
                ++x;
            }
            parts.append(QRect(QPoint(left, top), QPoint(right, bottom - 1)));
            x = right + 1;
        }
    }
    return parts;
}

namespace {

// The parts' image nodes, and the texture they show, which goes with them.
class PartsNode : public QSGNode {
public:
    // An image node does not own its texture unless told to, so the shared one is freed here,
    // once.
    ~PartsNode() override { delete texture; }
    QSGTexture* texture = nullptr;
};

} // namespace

QSGNode* partsNode(QSGNode* old, QQuickWindow& window, const QImage& picture,
                   const QList<QRect>& parts, const QRectF& area) {
    // `old` must be null or the node an earlier call returned, as the cast checks nothing.
    auto* node = static_cast<PartsNode*>(old);
    if (parts.isEmpty() || picture.isNull()) {
        delete node;
        return nullptr;
    }
    if (!node) node = new PartsNode;
    while (node->childCount() > parts.size()) {
        QSGNode* extra = node->lastChild();
        node->removeChildNode(extra);
        delete extra;
    }
    while (node->childCount() < parts.size())
        node->appendChildNode(window.createImageNode());
    QSGTexture* shown = window.createTextureFromImage(picture);
    const double across = area.width() / picture.width(), down = area.height() / picture.height();
    const double scale = 1 / across;
    // A picture 200 wide in an area 100 wide has scale 2 and takes Nearest; 300 in 200 has 1.5 and
    // takes Linear.
    const auto filtering =
        std::abs(scale - std::round(scale)) < 1e-9 ? QSGTexture::Nearest : QSGTexture::Linear;
    QSGNode* child = node->firstChild();
    for (const QRect& part : parts) {
        auto* image = static_cast<QSGImageNode*>(child);
        image->setTexture(shown);
        image->setSourceRect(part);
        const QRectF rect(area.x() + part.x() * across, area.y() + part.y() * down,
                          part.width() * across, part.height() * down);
        if (image->rect() != rect) image->setRect(rect);
        image->setFiltering(filtering);
        child = child->nextSibling();
    }
    // The former texture goes only now that each child shows the new one; deleted sooner, it would
    // leave nodes pointing at freed memory.
    delete std::exchange(node->texture, shown);
    return node;
}

} // namespace kelo
