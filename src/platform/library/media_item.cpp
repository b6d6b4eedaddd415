/*
 * Fetches an item's artwork as encoded bytes or as a decoded image; the image is made from the
 * same bytes, so both follow one order of preference.
 */
#include "platform/files/long_path.h"
#include "platform/library/audio_tags.h"
#include "platform/library/media_library.h"

#include <QBuffer>
#include <QImageReader>

namespace kelo {

namespace {

constexpr std::int64_t maxPictureFileBytes = 64LL * 1024 * 1024;

QByteArray readPictureFile(const QString& path) {
    return LongPath::readFile(path, maxPictureFileBytes).value_or(QByteArray());
}

} // namespace

QByteArray MediaItem::artworkData() const {
    if (hasEmbeddedPicture) {
        QByteArray bytes = AudioTagReader::embeddedPicture(path);
        // The flag dates from an earlier parse, so the file may yield nothing now; the folder
        // picture is then tried.
        if (!bytes.isEmpty()) return bytes;
    }
    if (!folderArtPath.isEmpty()) return readPictureFile(folderArtPath);
    return {};
}

QImage MediaItem::artworkImage() const {
    QByteArray bytes = artworkData();
    if (bytes.isEmpty()) return {};
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // Without this, an orientation stored in the picture, such as an EXIF rotation, would be
    // ignored.
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace kelo
