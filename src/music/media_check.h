#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace kelo {

// A refusal that goes back to the caller as a D-Bus error.
struct MediaError {
    QString name; // D-Bus error name
    QString message;
};

// The local path of a file: URI, or why there is none.
struct LocalPath {
    QString path;
    std::optional<MediaError> error;
};
LocalPath localPathOfUri(const QString& uri);

// Whether `path` is a readable regular file; never blocks on FIFOs or devices.
std::optional<MediaError> checkRegularReadableFile(const QString& path);
// Whether `path` is a readable regular file whose first bytes are audio (not empty, not text).
std::optional<MediaError> checkPlayableFile(const QString& path);

// Whether the file names an m3u or m3u8 playlist.
bool isPlaylistPath(const QString& path);

// Reads the entries of a playlist file as absolute paths, or fails with a MediaError.
using PlaylistReader =
    std::function<std::optional<MediaError>(const QString& path, std::vector<QString>& entries)>;

// The files that an OpenUri of `uri` plays: the one audio file, or the playable entries of a
// playlist (audio files as checkPlayableFile() sees them, not playlists themselves), in order.
// The entries' checks stop, with what was found so far, once `stop` (if given) answers true.
struct MediaList {
    std::vector<QString> paths;
    std::optional<MediaError> error;
};
MediaList resolveMedia(const QString& uri, const PlaylistReader& readPlaylist,
                       const std::function<bool()>& stop = {});

} // namespace kelo
