#pragma once

#include <QImage>
#include <QList>
#include <QRect>

class QQuickWindow;
class QSGNode;

namespace kelo {

// The parts of `image` that hold a pixel not wholly transparent: `bands` bands of rows, each cut to
// its runs of such columns, runs fewer than `gap` columns apart taken as one. Every visible pixel
// lies in a part; parts do not overlap. For a picture laid over others that is transparent but
// for a few regions (the screen's corners, a glare in one corner), so that only they are blended.
QList<QRect> visibleParts(const QImage& image, int bands = 16, int gap = 16);

// A node that shows only `parts` of `picture` (rectangles of its pixels), the whole picture laid
// over `area` (in points): an image node a part, on one texture of the picture that goes with
// the node. Given the node made for an earlier picture (or null), it is reused: only its texture
// and the parts' places change, so that the scene graph draws again only where they changed.
// Null for no parts. Pixel on pixel at a whole number of pixels a point, filtered between.
QSGNode* partsNode(QSGNode* old, QQuickWindow& window, const QImage& picture,
                   const QList<QRect>& parts, const QRectF& area);

} // namespace kelo
