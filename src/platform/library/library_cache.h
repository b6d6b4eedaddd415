#pragma once

#include "platform/library/audio_tags.h"
#include "platform/library/file_stamp.h"

#include <QString>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kelo {

namespace Sqlite {
class Database;
class Error;
} // namespace Sqlite

// What the cache remembers of one file: its stamp when it was parsed, and what parsing gave.
struct CachedFile {
    FileStamp stamp;
    std::optional<AudioTags> tags; // empty: not a readable audio file
};

// The SQLite cache of parsed files, keyed by canonical path. Only a cache: a corrupt file, or
// one whose tables are not the ones this version writes, is deleted and made anew; a locked or
// unusable one is bypassed; every failure reads as an empty cache. The file's integrity is
// checked only when a statement fails. One object per reading; use it from one thread.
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
    // Remembers `changed` and forgets `removed`, in one transaction; false when nothing was
    // written (then the cache is as it was).
    bool update(const std::vector<std::pair<QString, CachedFile>>& changed,
                const std::vector<QString>& removed);

private:
    void open();
    // After a failed statement: a busy cache is bypassed, a damaged one made anew.
    void recover(const Sqlite::Error& error);
    void disable(const QString& why);

    QString path_;
    std::unique_ptr<Sqlite::Database> db_;
    QString problem_;
};

} // namespace kelo
