#pragma once

#include "platform/library/audio_tags.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kelo {

namespace Sqlite {
class Database;
}

// What the cache remembers of one file: the size and modification time it had when it was
// parsed, and what parsing gave.
struct CachedFile {
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::optional<AudioTags> tags; // empty: not a readable audio file
};

// The SQLite cache of parsed files, keyed by canonical path. Only a cache: a corrupt file is
// deleted and made anew, a locked or unusable one is bypassed, and every failure reads as an
// empty cache. One object per reading; use it from one thread.
class LibraryCache {
public:
    // Opens or creates the cache at `path`. Never fails: `usable()` tells whether it works.
    explicit LibraryCache(const QString& path);
    LibraryCache(const LibraryCache&) = delete;
    LibraryCache& operator=(const LibraryCache&) = delete;
    ~LibraryCache();

    bool usable() const { return db_ != nullptr; }
    // Why the cache is not used, for diagnostics; empty when usable.
    const QString& problem() const { return problem_; }

    // Every remembered file.
    std::unordered_map<QString, CachedFile> loadAll();
    // Remembers `changed` and forgets `removed`, in one transaction. Failures are dropped.
    void update(const std::vector<std::pair<QString, CachedFile>>& changed,
                const std::vector<QString>& removed);

private:
    void open(const QString& path);
    void disable(const QString& why);

    std::unique_ptr<Sqlite::Database> db_;
    QString problem_;
};

} // namespace kelo
