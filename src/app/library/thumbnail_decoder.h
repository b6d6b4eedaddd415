#pragma once

#include <QByteArray>
#include <QImage>

namespace kelo {

// Decodes encoded image bytes into a picture whose longer side is at most `maxPixel` (smaller
// pictures are not enlarged), upright whatever its orientation tag, scaled while decoding where
// the format allows. A null image when the bytes do not decode or `maxPixel` is not positive.
// Thread-safe.
QImage decodeThumbnail(const QByteArray& bytes, int maxPixel);

} // namespace kelo
