/*
 * Reads the stored size first so that a large picture can be decoded straight to the reduced size,
 * and scales afterwards whatever still comes out too large.
 */
#include "app/library/thumbnail_decoder.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

namespace kelo {

QImage decodeThumbnail(const QByteArray& bytes, int maxPixel) {
    if (bytes.isEmpty() || maxPixel <= 0) return {};
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The stored size is before rotation; the longer side is the same either way.
    const QSize stored = reader.size();
    if (stored.isValid() && std::max(stored.width(), stored.height()) > maxPixel) {
        QSize scaled = stored.scaled(maxPixel, maxPixel, Qt::KeepAspectRatio);
        // A very long picture would lose its short side: 4000x10 at maxPixel 100 gives 100x0,
        // raised here to 100x1.
        reader.setScaledSize(scaled.expandedTo(QSize(1, 1)));
    }
    QImage image = reader.read();
    if (image.isNull()) return {};
    // Needed when the format reports no size before decoding.
    if (std::max(image.width(), image.height()) > maxPixel)
        image = image.scaled(maxPixel, maxPixel, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace kelo
