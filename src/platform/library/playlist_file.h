#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// .m3u / .m3u8 playlist files. Pure functions over their arguments, thread-safe.
namespace kelo::PlaylistFile {

// The entries of one playlist file, or why it could not be read.
struct Contents {
    // Entry paths in file order, absolute and cleaned (not resolved: an entry may name a missing
    // file, a folder or anything else; the caller decides what it is).
    QStringList entries;
    // Set when the file could not be read; `entries` is then empty.
    std::optional<QString> error;

    bool ok() const { return !error.has_value(); }
};

// Larger files are refused rather than read into memory.
inline constexpr qint64 maxFileBytes = 64LL * 1024 * 1024;

// Reads the playlist at `path`. Only a regular file is opened. Relative entries resolve against
// the playlist's folder; file: URLs and absolute paths are taken as they are. UTF-8 with or
// without a byte-order mark; a ".m3u" that is not valid UTF-8 is read as Latin-1. CRLF and LF line
// ends, blank lines (white space only) and every "#" line (#EXTM3U, #EXTINF, comments) are
// skipped; an entry is its whole line, white space included. Read in pieces up to the limit.
Contents read(const QString& path);

// The same rules over bytes already in memory; `folder` is where relative entries resolve.
// `latin1Fallback` allows the Latin-1 reading of bytes that are not valid UTF-8.
QStringList parse(const QByteArray& bytes, const QString& folder, bool latin1Fallback);

// Writes `absolutePaths` as a UTF-8 .m3u8 file at `path`, replacing it atomically: a reader sees
// the old file or the new one, never a mix, and a write that does not wholly reach the disk (a
// full disk, say) leaves the old file as it was. A name holding a line break is written as a
// file URL. A `path` that is not valid UTF-8 is refused. Returns the error text on failure.
std::optional<QString> write(const QString& path, const QStringList& absolutePaths);

} // namespace kelo::PlaylistFile
