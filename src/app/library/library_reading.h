#pragma once

#include "core/catalog.h"
#include "platform/library/media_library.h"

#include <QString>
#include <memory>
#include <unordered_map>

namespace kelo {

// Song items by Track id.
using LibraryItemMap = std::unordered_map<QString, MediaItemPtr>;

// What one reading hands to the UI thread: the catalog, the song items by id and the library
// they came from. Immutable; thread-safe.
struct LoadedLibrary {
    std::shared_ptr<const Catalog> catalog;
    std::shared_ptr<const LibraryItemMap> items;
    std::shared_ptr<const MediaLibrary> library;
};

// Turns the items and playlists of a library into a catalog: the songs (media kind 2) in
// library order, membership from the first music list (distinguished kind 3), and the ordinary
// and loved-songs playlists that are visible, not the master list, not folders and not empty.
// Pure; thread-safe.
LoadedLibrary buildLoadedLibrary(std::shared_ptr<const MediaLibrary> library);

} // namespace kelo
