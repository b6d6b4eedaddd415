#pragma once

#include "platform/library/music_folder_library.h"
#include "platform/music_app/library_source.h"

namespace kelo {

// The music-folder library as the Music application facade reads it. Playlist files written
// into the own playlists folder since the last reading are listed too. Thread-safe, like the
// library it reads.
class FolderLibrarySource final : public music_app::LibrarySource {
public:
    explicit FolderLibrarySource(MusicFolderLocations locations);

    QList<Song> songs() override;
    std::optional<Song> song(const QString& id) override;
    QList<Playlist> playlists() override;
    std::optional<QStringList> playlistEntries(const QString& playlistPath) override;
    std::optional<QByteArray> artwork(const QString& songPath) override;

private:
    MusicFolderLibrary library_;
};

} // namespace kelo
