/*
 * Adapts the music folder library to the facade's source interface, copying items and playlists
 * into plain values. Identifiers go out as hexadecimal text, and song() hands such text back to
 * the library for its look-up.
 */
#include "platform/music_app/folder_library_source.h"

#include "core/format.h"

namespace kelo::music_app {

namespace {

QString hex(std::uint64_t id) {
    return QString::fromStdString(Format::hexID(id));
}

LibrarySource::Song songOf(const MediaItem& item) {
    LibrarySource::Song song;
    song.id = hex(item.persistentID);
    song.path = item.path;
    song.title = item.title;
    song.artist = item.artistName.value_or(QString());
    song.album = item.album.title.value_or(QString());
    // Milliseconds to seconds, converted first so that the fraction survives: 215500 gives 215.5.
    song.duration = double(item.totalTime) / 1000.0;
    return song;
}

} // namespace

QList<LibrarySource::Song> FolderLibrarySource::songs() {
    QList<Song> out;
    for (const MediaItemPtr& item : library_.songs())
        if (item) out.append(songOf(*item));
    return out;
}

std::optional<LibrarySource::Song> FolderLibrarySource::song(const QString& id) {
    const MediaItemPtr item = library_.itemByID(id.toStdString());
    // The look-up can find an item of another kind, which counts as not found here.
    if (!item || item->mediaKind != MediaKind::Song) return std::nullopt;
    return songOf(*item);
}

QList<LibrarySource::Playlist> FolderLibrarySource::playlists() {
    QList<Playlist> out;
    for (const MediaPlaylist& p : library_.userPlaylists()) {
        // A playlist here stands for a file, so one without a path is left out.
        if (p.path.isEmpty()) continue;
        Playlist playlist{hex(p.persistentID), p.name, p.path, {}};
        // Skipped items leave no gap: if the second of three is not a song, the third becomes
        // entry 1, counting from 0.
        for (const MediaItemPtr& item : p.items)
            if (item && item->mediaKind == MediaKind::Song) playlist.entries.append(item->path);
        out.append(playlist);
    }
    return out;
}

QByteArray FolderLibrarySource::artwork(const QString& songPath) {
    return MusicFolderLibrary::artworkOfFile(songPath);
}

} // namespace kelo::music_app
