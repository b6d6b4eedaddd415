/*
 * Presents a music-folder library in the form the Music application facade asks for. Songs and the
 * library's own playlists are converted from media items, with numeric ids turned into hex text
 * that song() can look up again. The playlists folder is also listed directly at each call, and
 * its files are merged in by path. Playlist entries and artwork are read from the file whose path
 * the caller passes.
 */
#include "app/bridge/folder_library_source.h"

#include "core/format.h"
#include "platform/library/persistent_id.h"
#include "platform/library/playlist_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace kelo {

namespace {

QString hexID(std::uint64_t id) {
    return QString::fromStdString(Format::hexID(id));
}

// A missing artist or album becomes empty text. Dividing as a double keeps the fraction: a total
// time of 183250 gives 183.25.
music_app::LibrarySource::Song songOf(const MediaItem& item) {
    return {hexID(item.persistentID),
            item.path,
            item.title,
            item.artistName.value_or(QString()),
            item.album.title.value_or(QString()),
            double(item.totalTime) / 1000.0};
}

} // namespace

FolderLibrarySource::FolderLibrarySource(MusicFolderLocations locations)
    : library_(std::move(locations)) {}

QList<music_app::LibrarySource::Song> FolderLibrarySource::songs() {
    QList<Song> out;
    for (const MediaItemPtr& item : library_.songs())
        out << songOf(*item);
    return out;
}

std::optional<music_app::LibrarySource::Song> FolderLibrarySource::song(const QString& id) {
    const MediaItemPtr item = library_.itemByID(id.toStdString());
    // An id that belongs to an item of another media kind counts as not found.
    if (!item || item->mediaKind != MediaKind::Song) return std::nullopt;
    return songOf(*item);
}

QList<music_app::LibrarySource::Playlist> FolderLibrarySource::playlists() {
    QList<Playlist> out;
    QSet<QString> known;
    for (const MediaPlaylist& playlist : library_.userPlaylists()) {
        out << Playlist{hexID(playlist.persistentID), playlist.name, playlist.path};
        known.insert(playlist.path);
    }
    const QString folder = library_.locations().playlistsDir;
    // An empty name must stop here, because QDir would take it for the working directory.
    if (folder.isEmpty()) return out;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.m3u"), QStringLiteral("*.m3u8")},
                                   QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files) {
        // The path is made canonical before the comparison, so that another spelling of a listed
        // file does not add it twice.
        const QString path = PersistentID::canonicalPath(file.filePath());
        if (known.contains(path)) continue;
        // The id is derived from the path alone. Only the last suffix is dropped from the name:
        // "a.b.m3u8" is listed as "a.b".
        out << Playlist{QString::fromStdString(PersistentID::ofCanonicalPath(path)),
                        file.completeBaseName(), path};
    }
    return out;
}

std::optional<QStringList> FolderLibrarySource::playlistEntries(const QString& playlistPath) {
    PlaylistFile::Contents contents = PlaylistFile::read(playlistPath);
    // A failed reading gives no value, while a playlist without entries gives an empty list.
    if (!contents.ok()) return std::nullopt;
    return std::move(contents.entries);
}

std::optional<QByteArray> FolderLibrarySource::artwork(const QString& songPath) {
    QByteArray bytes = MusicFolderLibrary::artworkOfFile(songPath);
    if (bytes.isEmpty()) return std::nullopt;
    return bytes;
}

} // namespace kelo
