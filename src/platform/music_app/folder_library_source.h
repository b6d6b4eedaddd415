#pragma once

#include "platform/library/music_folder_library.h"
#include "platform/music_app/library_source.h"

namespace kelo::music_app {

// The music-folder library as the facade's library source. Thread-safe, like the library.
class FolderLibrarySource : public LibrarySource {
public:
    explicit FolderLibrarySource(MusicFolderLibrary& library) : library_(library) {}

    QList<Song> songs() override;
    std::optional<Song> song(const QString& id) override;
    QList<Playlist> playlists() override;
    QString playlistFolder() override { return library_.locations().playlistsDir; }
    QByteArray artwork(const QString& songPath) override;

private:
    MusicFolderLibrary& library_;
};

} // namespace kelo::music_app
