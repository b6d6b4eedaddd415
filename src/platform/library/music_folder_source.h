#pragma once

#include "platform/library/library_cache.h"
#include "platform/library/library_file_class.h"
#include "platform/library/media_library.h"

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kelo {

// Where the music folder library lives.
struct MusicFolderLocations {
    QString root;         // the library root
    QString playlistsDir; // playlists of our own; may be empty or missing
    QString cachePath;    // the SQLite cache; empty reads without one

    // $KELO_LIBRARY or the XDG music folder, $XDG_DATA_HOME/kelo/playlists and
    // $XDG_CACHE_HOME/kelo/library.sqlite.
    static MusicFolderLocations fromEnvironment();
};

// What one reading did, for tests and benchmarks.
struct ReadingStats {
    int files = 0;     // audio files met (under the root and reached by playlists)
    int parsed = 0;    // of those, read with TagLib
    int playlists = 0; // playlist files read
    bool cacheUsed = false;
};

// The music folder as a library: walks the root, reads tags (through the cache) and playlist
// files, and yields every media item and playlist. Built-in lists: a master list of every item
// and the music list (distinguished kind 3) of every song under the root; then each playlist
// file, hidden when its name starts with a dot. Nothing under the root is written.
// A source remembers what its last reading learnt of each file, so that its later readings only
// walk and stat the tree: the cache file is read by its first reading only, and written with what
// changed. Copies share that memory.
// Thread-safe: readings of one source (and its copies) take turns; a reading runs on the calling
// thread and parses files on a thread pool of the source's own (as many threads as cores), not
// the global pool, which the program may keep small for its drawing.
class MusicFolderSource {
public:
    struct Reading {
        std::shared_ptr<const MediaLibrary> library; // null on failure
        QString error;
        ReadingStats stats;
    };

    explicit MusicFolderSource(MusicFolderLocations locations);

    // One reading. A missing or unreadable root fails with a message naming it. Setting `cancel`
    // from another thread ends the reading early with an error.
    Reading read(const std::atomic<bool>* cancel = nullptr) const;

    const MusicFolderLocations& locations() const { return locations_; }

    // What the readings of a source have learnt; guarded by `mutex`.
    struct Memory {
        std::mutex mutex;
        bool loaded = false;        // the cache file was read
        bool fromCacheFile = false; // and could be used
        std::unordered_map<QString, CachedFile> files;
        // Changes the cache file has not taken yet; empty: the file is to forget the path.
        std::unordered_map<QString, std::optional<CachedFile>> unsaved;
        // The last reading's items in the order it found their files, with the state each was
        // made from, so that an unchanged tree's items are the same objects again.
        struct Made {
            FileStamp stamp;
            LibraryFileClass fileClass = LibraryFileClass::Ignored; // by the name it was met by
            bool fromMemory = false; // its tags were remembered, not read by that reading
            MediaItemPtr item;
        };
        std::vector<Made> made;
    };

private:
    MusicFolderLocations locations_;
    std::shared_ptr<Memory> memory_;
};

} // namespace kelo
