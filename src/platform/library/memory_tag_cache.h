#pragma once

#include "platform/library/library_cache.h"

#include <QHash>
#include <QString>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelo {

// Where no cache file may be written (the cache path lies under the library root), parsed files
// are remembered in memory for the life of the process instead, so that later readings of an
// unchanged library still parse nothing. Thread-safe; the same interface as LibraryCache.
class MemoryTagCache {
public:
    std::unordered_map<QString, CachedFile> loadAll();
    bool update(const std::vector<std::pair<QString, CachedFile>>& changed,
                const std::vector<QString>& removed);
};

} // namespace kelo
