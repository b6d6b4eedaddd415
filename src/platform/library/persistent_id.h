#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

// The library's persistent identifiers of songs and playlists. Pure functions, thread-safe.
namespace kelo::PersistentID {

// 64-bit FNV-1a of `bytes`.
std::uint64_t fnv1a64(std::string_view bytes);

// The canonical absolute form of `path` (a BytePath): symbolic links and "." / ".." resolved for
// a path that exists; for one that does not (a missing playlist entry), the cleaned absolute
// path.
QString canonicalPath(const QString& path);

// FNV-1a of the bytes of `path` (a BytePath): for a path in valid UTF-8, of its UTF-8.
std::uint64_t ofPathBytes(const QString& path);

// The identifier of the file at `path`: FNV-1a of the bytes of its canonical absolute path (its
// UTF-8 where the name is valid UTF-8), as 16 upper-case hexadecimal digits.
std::string ofPath(const QString& path);

// The identifier of a path that is already canonical (skips the file-system look-up).
std::string ofCanonicalPath(const QString& canonical);

} // namespace kelo::PersistentID
