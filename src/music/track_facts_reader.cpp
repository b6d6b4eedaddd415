#include "music/track_facts_reader.h"

#include "platform/files/byte_path.h"
#include "platform/files/staged_file.h"
#include "platform/library/audio_tags.h"
#include "platform/library/library_file_class.h"
#include "platform/library/playlist_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace kelo {

namespace {

QString imageSuffix(const QByteArray& bytes) {
    if (bytes.startsWith("\x89PNG")) return QStringLiteral("png");
    if (bytes.startsWith("GIF8")) return QStringLiteral("gif");
    if (bytes.startsWith("BM")) return QStringLiteral("bmp");
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP") return QStringLiteral("webp");
    return QStringLiteral("jpg");
}

// The cache file holding `bytes`, named by their digest so that each picture is written once
// however many tracks share it.
QString cachedPicture(const QByteArray& bytes) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                           QStringLiteral("/kelo/art");
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()) +
        u'.' + imageSuffix(bytes);
    const QString path = folder + u'/' + name;
    // A file of another size is not this picture (a copy torn by an older writer): replace it.
    const QFileInfo existing(path);
    if (existing.isFile() && existing.size() == bytes.size()) return path;
    if (!QDir().mkpath(folder) || !replaceFile(path, bytes)) return {};
    return path;
}

QStringList listOf(const QString& text) {
    return text.isEmpty() ? QStringList{} : QStringList{text};
}

// `all` when the file has any, else the one value the tag reader found.
QStringList orOne(const QStringList& all, const QString& one) {
    return all.isEmpty() ? listOf(one) : all;
}

int smallInt(std::int64_t value) {
    return value > 0 && value <= std::numeric_limits<int>::max() ? int(value) : 0;
}

} // namespace

TrackFacts readTrackFacts(const QString& path) {
    TrackFacts facts;
    AudioTagLists lists;
    const AudioTagsReading reading = AudioTagReader::read(path, &lists);
    if (!reading.tags) return facts;
    const AudioTags& tags = *reading.tags;
    facts.title = tags.title;
    facts.artists = orOne(lists.artists, tags.artist);
    facts.album = tags.album;
    facts.albumArtists = orOne(lists.albumArtists, tags.albumArtist);
    facts.genres = orOne(lists.genres, tags.genre);
    facts.trackNumber = smallInt(tags.trackNumber);
    facts.discNumber = smallInt(tags.discNumber);
    facts.lengthUs = tags.durationMs > 0 ? tags.durationMs * 1000 : 0;
    QString art;
    if (tags.hasPicture) {
        const QByteArray picture = AudioTagReader::embeddedPicture(path);
        if (!picture.isEmpty()) art = cachedPicture(picture);
    }
    // No embedded picture: a cover, folder or front picture beside the file.
    if (art.isEmpty()) art = folderArtIn(QFileInfo(path).absolutePath());
    if (!art.isEmpty()) facts.artUrl = BytePath::fileUri(art);
    return facts;
}

std::optional<MediaError> readPlaylistEntries(const QString& path, std::vector<QString>& entries) {
    const PlaylistFile::Contents contents = PlaylistFile::read(path);
    if (contents.error)
        return MediaError{
            QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
            QStringLiteral("cannot read the playlist %1: %2").arg(path, *contents.error)};
    entries.assign(contents.entries.begin(), contents.entries.end());
    return std::nullopt;
}

} // namespace kelo
