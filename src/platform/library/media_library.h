#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kelo {

// Media kinds of library items; 2 is a song.
enum class MediaKind : int { Unknown = 1, Song = 2, Movie = 3, Audiobook = 5 };

// Kinds and distinguished kinds of library playlists.
enum class PlaylistKind : int { Regular = 0, Folder = 3 };
enum class DistinguishedKind : int { None = 0, Music = 3, LovedSongs = 52 };

// One media item of the music folder: a song, or a file a playlist names that is not one.
// Immutable once made; thread-safe.
class MediaItem {
public:
    struct Album {
        std::optional<QString> title;
        std::optional<QString> albumArtist;
        std::int64_t discNumber = 0;
    };

    MediaKind mediaKind = MediaKind::Unknown;
    std::uint64_t persistentID = 0;
    QString path; // canonical absolute path
    QString title;
    QString genre;
    std::optional<QString> artistName;
    Album album;
    std::int64_t trackNumber = 0;
    std::int64_t totalTime = 0; // milliseconds
    bool hasEmbeddedPicture = false;
    QString folderArtPath; // "cover", "folder" or "front" picture beside the file, if any

    // The artwork's encoded bytes: the embedded front cover, else the first embedded picture,
    // else the folder picture; empty when there is none. Reads the file on the calling thread.
    QByteArray artworkData() const;
    // The artwork decoded, upright; null when there is none or it does not decode.
    QImage artworkImage() const;
};

using MediaItemPtr = std::shared_ptr<const MediaItem>;

// One playlist of the music folder.
struct MediaPlaylist {
    std::uint64_t persistentID = 0;
    QString name;
    QString path; // the playlist file; empty for the built-in lists
    std::vector<MediaItemPtr> items;
    bool isMaster = false;
    bool isVisible = true;
    PlaylistKind kind = PlaylistKind::Regular;
    DistinguishedKind distinguishedKind = DistinguishedKind::None;
};

// One reading of the music folder: every media item and every playlist, in a fixed order
// (walk order; items that only playlists reach come after the folder's own). Immutable once made;
// thread-safe.
struct MediaLibrary {
    std::vector<MediaItemPtr> allMediaItems;
    std::vector<MediaPlaylist> allPlaylists;
};

} // namespace kelo
