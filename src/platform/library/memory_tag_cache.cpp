/*
 * Keeps one process-wide map of parsed files behind a mutex, shared by all MemoryTagCache objects;
 * loading hands out a copy, which callers use without the lock.
 */
#include "platform/library/memory_tag_cache.h"

#include <mutex>

namespace kelo {
namespace {

struct Memory {
    std::mutex mutex;
    std::unordered_map<QString, CachedFile> files;
};

Memory& memory() {
    static Memory instance;
    return instance;
}

} // namespace

std::unordered_map<QString, CachedFile> MemoryTagCache::loadAll() {
    Memory& m = memory();
    const std::lock_guard lock(m.mutex);
    return m.files;
}

bool MemoryTagCache::update(const std::vector<std::pair<QString, CachedFile>>& changed,
                            const std::vector<QString>& removed) {
    Memory& m = memory();
    const std::lock_guard lock(m.mutex);
    // Removals come first, so a path in both lists ends up remembered.
    for (const QString& path : removed)
        m.files.erase(path);
    for (const auto& [path, file] : changed)
        m.files.insert_or_assign(path, file);
    return true;
}

} // namespace kelo
