#pragma once

#include <QString>
#include <optional>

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

// Whether the file names an m3u or m3u8 playlist.
bool isPlaylistPath(const QString& path);

} // namespace kelo
