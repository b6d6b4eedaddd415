#pragma once

#include "platform/library/media_library.h"
#include "platform/library/music_folder_source.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelo {

// The music folder library for callers that ask synchronously (the Music application facade):
// look-ups by persistent id, the songs of the library, the playlist files, artwork bytes and
// writing playlists of our own. It answers from its last reading, which it makes again on
// refresh(), when the files in the playlists folder have changed (a playlist written there by
// anyone is seen at once), when the reading is older than a few seconds, and at most every few
// seconds when an id is not found. Thread-safe: any thread may call; a reading blocks only the
// caller that starts it.
class MusicFolderLibrary {
public:
    explicit MusicFolderLibrary(
        MusicFolderLocations locations = MusicFolderLocations::fromEnvironment());

    // The last reading, made now when there is none; null when the root cannot be read (then
    // `error`, when given, says why).
    std::shared_ptr<const MediaLibrary> current(QString* error = nullptr);
    // A new reading.
    std::shared_ptr<const MediaLibrary> refresh(QString* error = nullptr);

    // The item with the persistent id `id` (16 hexadecimal digits, either case), song or not;
    // null when no item of the library or of its playlists has it.
    MediaItemPtr itemByID(std::string_view id);
    // Every song under the root, in library order (the music list).
    std::vector<MediaItemPtr> songs();
    // The playlist files, in reading order, hidden ones included.
    std::vector<MediaPlaylist> userPlaylists();
    // The playlist file with the persistent id `id`, if any.
    std::optional<MediaPlaylist> playlistByID(std::string_view id);

    struct Written {
        QString path;
        std::optional<QString> error;
    };
    // Writes (creating or replacing) the playlist `name` in the playlists folder with the given
    // absolute paths; characters that would leave the folder are replaced in the file name. The
    // next look-up sees it.
    Written writePlaylist(const QString& name, const QStringList& absolutePaths);

    // The artwork bytes of the audio file at `path`, whether or not it is in the library: its
    // embedded front cover, else its first picture, else the folder's cover, folder or front
    // picture. Empty when there is none.
    static QByteArray artworkOfFile(const QString& path);

    const MusicFolderLocations& locations() const { return source_.locations(); }

private:
    std::shared_ptr<const MediaLibrary> readLocked(QString* error);
    bool staleLocked() const;

    MusicFolderSource source_;
    std::mutex mutex_;
    std::shared_ptr<const MediaLibrary> library_;
    QString error_;
    std::unordered_map<std::uint64_t, MediaItemPtr> byID_;
    std::chrono::steady_clock::time_point lastRead_;
    QByteArray playlistsStamp_;
};

} // namespace kelo
