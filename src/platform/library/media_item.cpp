#include "platform/library/audio_tags.h"
#include "platform/library/folder_walk.h"
#include "platform/library/media_library.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace kelo {

namespace {

constexpr std::int64_t maxPictureFileBytes = 64LL * 1024 * 1024;

QByteArray readPictureFile(const QString& path) {
    FileStamp stamp;
    if (!FolderWalk::statRegular(path, stamp) || stamp.size > maxPictureFileBytes) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(maxPictureFileBytes);
}

} // namespace

QByteArray MediaItem::artworkData() const {
    if (hasEmbeddedPicture) {
        QByteArray bytes = AudioTagReader::embeddedPicture(path);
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
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace kelo
