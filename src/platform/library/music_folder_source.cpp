/*
 * Turns a folder tree and its playlists into one immutable MediaLibrary. MusicFolderSource::read
 * locks the memory shared by copies of a source and runs a one-use Reader. The Reader walks the
 * root, then the playlists folder, resolves playlist entries, fills in tags, and builds items and
 * lists. These steps hand over indexes into one vector of found files, so that vector must be
 * complete before tags are read, and the tags before items are made. A reading that fails or is
 * cancelled yields an error and no library.
 */
#include "platform/library/music_folder_source.h"

#include "platform/files/byte_path.h"
#include "platform/files/long_path.h"
#include "platform/library/audio_tags.h"
#include "platform/library/folder_walk.h"
#include "platform/library/library_cache.h"
#include "platform/library/library_file_class.h"
#include "platform/library/memory_tag_cache.h"
#include "platform/library/persistent_id.h"
#include "platform/library/playlist_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <atomic>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace kelo {

namespace {

// Shared by the readings of every source.
Q_GLOBAL_STATIC(QThreadPool, tagReaders)

// A file found by the reading, before it becomes an item.
struct Found {
    QString path; // canonical
    QString folder;
    LibraryFileClass fileClass = LibraryFileClass::Ignored;
    bool regular = false;
    FileStamp stamp;
    bool underRoot = false;
    // Empty for a file that is not audio by name as well as for an audio file whose tags gave
    // nothing.
    std::optional<AudioTags> tags;
    // Set only when this reading parsed the file itself; it stays false when the tags came from
    // memory. build() relies on the difference.
    bool parsed = false;
};

// The canonical form of a path that may not exist yet: its deepest existing folder resolved, the
// missing rest appended.
QString canonicalEvenIfMissing(const QString& path) {
    // Cleaning first removes ".." and doubled slashes, so each turn of the loop strips exactly one
    // name. With only /home/a/.cache present, /home/a/.cache/kelo/library.sqlite leaves "kelo" and
    // "library.sqlite" in `missing`, in that order because names are prepended.
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing;
    while (!QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash < 0) break;
        missing.prepend(existing.mid(slash + 1));
        // left(0) would give an empty string for a name directly under "/", so the root is spelt
        // out.
        existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    // When nothing could be resolved, the cleaned absolute path is the best answer left; links in
    // it stay unresolved.
    if (canonical.isEmpty()) return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return missing.isEmpty() ? canonical : QDir::cleanPath(canonical + u'/' + missing.join(u'/'));
}

// The working state of a single reading. It holds references to the source's locations and memory,
// so it must not outlive them, and its caller must hold the memory's mutex until run() returns.
class Reader {
public:
    Reader(const MusicFolderLocations& locations, MusicFolderSource::Memory& memory,
           const std::atomic<bool>* cancel)
        : locations_(locations), memory_(memory), cancel_(cancel) {}

    MusicFolderSource::Reading run() {
        MusicFolderSource::Reading reading;
        // The size of the last reading is a good guess for this one and spares regrowth; on a
        // first reading it is zero.
        found_.reserve(memory_.made.size());
        const QString root = PersistentID::canonicalPath(locations_.root);
        const FolderWalk::Outcome walked =
            locations_.root.isEmpty()
                ? FolderWalk::Outcome::Unreadable
                : FolderWalk::run(
                      root, [&](const WalkedFile& file) { visit(file, true); }, &root_);
        // This return and the next come before parse(), so a root that cannot be walked does not
        // make the remembered files look deleted.
        if (walked == FolderWalk::Outcome::Unreadable) {
            reading.error = QStringLiteral("The music folder %1 cannot be read.")
                                .arg(QDir::toNativeSeparators(locations_.root));
            return reading;
        }
        if (walked == FolderWalk::Outcome::Lost) {
            reading.error = lostError();
            return reading;
        }
        // The outcome of this walk is ignored on purpose of the result: a missing playlists folder
        // just adds no playlists. Walking it second puts the root's playlists first.
        if (!locations_.playlistsDir.isEmpty())
            FolderWalk::run(locations_.playlistsDir, [&](const WalkedFile& file) {
                if (classifyLibraryFile(file.name) == LibraryFileClass::Playlist) addPlaylist(file);
            });

        // Element p belongs to playlistFiles_[p]. Entries are resolved after both walks, so that
        // files under the root are already known by path, and before parse(), so that files
        // outside it get their tags too.
        std::vector<std::vector<std::size_t>> playlistEntries;
        playlistEntries.reserve(playlistFiles_.size());
        for (const WalkedFile& file : playlistFiles_)
            playlistEntries.push_back(entriesOf(file));

        // Nothing under the root is written, not even our own cache.
        const QString cachePath = canonicalEvenIfMissing(locations_.cachePath);
        // The added slash keeps /music2/x from counting as under /music. The root "/" needs its
        // own test, since "//" would be the prefix looked for.
        const bool cacheUnderRoot =
            root == QLatin1String("/") || cachePath.startsWith(root + u'/') || cachePath == root;
        const bool intact = parse(cacheUnderRoot);
        if (!intact) {
            reading.error = lostError();
            return reading;
        }

        // parse() returns true when cancelled, so cancellation must be tested here, before a
        // library is built from a partial walk or partial tags.
        if (cancelled()) {
            reading.error = QStringLiteral("The reading of %1 was cancelled.").arg(locations_.root);
            return reading;
        }
        reading.library = build(playlistEntries);
        reading.stats = stats_;
        reading.stats.playlists = int(playlistFiles_.size());
        return reading;
    }

private:
    // Relaxed order is enough because the flag publishes no other data. A null pointer means the
    // reading cannot be cancelled.
    bool cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }

    QString lostError() const {
        return QStringLiteral("The music folder %1 went away or became unreadable during the "
                              "reading.")
            .arg(QDir::toNativeSeparators(locations_.root));
    }

    void visit(const WalkedFile& file, bool underRoot) {
        // The walk itself cannot be stopped from here, so after a cancel its remaining files are
        // merely passed over.
        if (cancelled()) return;
        const LibraryFileClass fileClass = classifyLibraryFile(file.name);
        switch (fileClass) {
        case LibraryFileClass::Ignored:
            return;
        case LibraryFileClass::Playlist:
            addPlaylist(file);
            return;
        case LibraryFileClass::FolderArt: {
            // One picture is kept per folder. A later one replaces it only with a strictly lower
            // rank, so on a tie the first one met stays.
            auto [at, added] = folderArt_.try_emplace(file.folder, file.path);
            if (!added &&
                folderArtRank(file.name) < folderArtRank(QFileInfo(at->second).fileName()))
                at->second = file.path;
            return;
        }
        default:
            break;
        }
        // The index stored is the one the file gets from the push_back below; nothing may be added
        // to found_ in between.
        const auto [known, added] = byPath_.try_emplace(file.path, found_.size());
        if (!added) {
            rootOrder_.push_back(known->second); // the same file by two names
            return;
        }
        Found found;
        found.path = file.path;
        found.folder = file.folder;
        found.fileClass = fileClass;
        found.regular = true;
        found.stamp = file.stamp;
        found.underRoot = underRoot;
        rootOrder_.push_back(found_.size());
        found_.push_back(std::move(found));
    }

    void addPlaylist(const WalkedFile& file) {
        // A playlist reachable from both walks, or by two names, is kept once, at its first place.
        if (playlistPaths_.insert(file.path).second) playlistFiles_.push_back(file);
    }

    // The found-file index of each entry of one playlist.
    std::vector<std::size_t> entriesOf(const WalkedFile& file) {
        std::vector<std::size_t> indexes;
        // Each entry yields one index, in file order, so repeated songs stay repeated and missing
        // files keep their place.
        const PlaylistFile::Contents contents = PlaylistFile::read(file.path);
        indexes.reserve(std::size_t(contents.entries.size()));
        for (const QString& entry : contents.entries)
            indexes.push_back(foundFor(entry));
        return indexes;
    }

    // Looks the entry up as written first, which avoids resolving a path already met, then by its
    // canonical form. An unknown file is added to found_ but not to rootOrder_, which keeps it out
    // of the music list and places it after the root's items.
    std::size_t foundFor(const QString& entry) {
        if (auto at = byPath_.find(entry); at != byPath_.end()) return at->second;
        const QString canonical = PersistentID::canonicalPath(entry);
        if (auto at = byPath_.find(canonical); at != byPath_.end()) {
            // Remembers this spelling too, so the next playlist that uses it is answered by the
            // first look-up.
            byPath_.emplace(entry, at->second);
            return at->second;
        }
        Found found;
        found.path = canonical;
        const QFileInfo info(canonical);
        found.folder = info.absolutePath();
        // A missing file or a folder is not rejected: it becomes an Ignored entry, and later an
        // item of unknown kind titled by its file name.
        found.regular = FolderWalk::statRegular(canonical, found.stamp);
        found.fileClass =
            found.regular ? classifyLibraryFile(info.fileName()) : LibraryFileClass::Ignored;
        found.underRoot = false;
        // Folders outside the root were not walked: their picture is looked for once here.
        if (found.fileClass == LibraryFileClass::Audio &&
            lookedForArt_.insert(found.folder).second && !folderArt_.count(found.folder)) {
            const QString art = folderArtIn(found.folder);
            if (!art.isEmpty()) folderArt_.emplace(found.folder, art);
        }
        const std::size_t index = found_.size();
        byPath_.emplace(canonical, index);
        if (entry != canonical) byPath_.emplace(entry, index);
        found_.push_back(std::move(found));
        return index;
    }

    // Reads the tags of every audio file that the last reading did not know in this state: the
    // process's first reading of this source learns them from the cache file, later ones from
    // memory. Only what changed is written to the cache file, in one transaction. False,
    // changing nothing, when the root is no longer the folder that was walked: files missing
    // from a reading of a root that went away are not gone.
    bool parse(bool cacheUnderRoot) {
        MusicFolderSource::Memory& memory = memory_;
        // Stays open from loading to saving within a first reading; later readings open it only
        // when there is something to write.
        std::optional<LibraryCache> cache;
        if (!memory.loaded) {
            if (cacheUnderRoot) {
                memory.files = MemoryTagCache().loadAll();
            } else {
                cache.emplace(locations_.cachePath);
                memory.fromCacheFile = cache->usable();
                // An unusable cache loads as empty, so every audio file is then parsed. `loaded`
                // is set all the same, and later readings rely on memory.
                memory.files = cache->loadAll();
            }
            memory.loaded = true;
        }
        stats_.cacheUsed = memory.fromCacheFile;

        // These pointers into found_ stay valid because nothing is added to it from here on.
        std::vector<Found*> pending;
        // Found paths are distinct, so when every one is remembered and as many are remembered,
        // none of the remembered files is gone.
        std::size_t remembered = 0;
        for (Found& found : found_) {
            if (found.fileClass != LibraryFileClass::Audio) continue;
            ++stats_.files;
            const auto at = memory.files.find(found.path);
            if (at != memory.files.end()) ++remembered;
            // An entry with empty tags counts as known too, so a file that is not readable audio
            // is not parsed again while its stamp is unchanged.
            if (at != memory.files.end() && at->second.stamp == found.stamp) {
                found.tags = at->second.tags;
                continue;
            }
            pending.push_back(&found);
        }
        stats_.parsed = int(pending.size());
        // Blocks until every pending file is handled. Each worker writes only to its own Found, so
        // no lock is needed; after a cancel the remaining ones return with `parsed` still false.
        QtConcurrent::blockingMap(tagReaders(), pending, [this](Found* found) {
            if (cancelled()) return;
            found->tags = AudioTagReader::read(found->path).tags;
            found->parsed = true;
        });
        // Must come before the search for removed files: a cancelled walk is cut short, and the
        // files it passed over would be forgotten.
        if (cancelled()) return true;

        std::vector<std::pair<QString, CachedFile>> changed;
        for (Found* found : pending) {
            if (!found->parsed) continue;
            // Compared with the stamp taken by the walk, before parsing, so equal stamps enclose
            // the read. A file that fails the test still uses its new tags in this reading; they
            // are just not remembered.
            FileStamp now;
            // A file that changed while it was read is read again next time, and so is one that
            // could not be opened: that may change without a trace in its stamp.
            if (!FolderWalk::statRegular(found->path, now) || now != found->stamp) continue;
            // Tells a file that opens but holds no readable audio, which is worth remembering,
            // from one that cannot be opened at present.
            if (!found->tags && !canOpen(found->path)) continue;
            changed.emplace_back(found->path, CachedFile{found->stamp, found->tags});
        }
        std::vector<QString> removed;
        // With 3 files remembered, finding those 3 and a new one gives 3 == 3 and skips the
        // search; finding only 2 of them gives 2 != 3, and the set of found paths is built.
        if (remembered != memory.files.size()) {
            std::unordered_set<QString> seen;
            seen.reserve(found_.size());
            for (const Found& found : found_)
                if (found.fileClass == LibraryFileClass::Audio) seen.insert(found.path);
            for (const auto& [path, file] : memory.files)
                if (!seen.count(path)) removed.push_back(path);
        }
        // Checked after the slow parsing and before the first change to the remembered files, so a
        // root that vanished meanwhile leaves them as they were.
        if (!root_.intact()) return false;

        for (const QString& path : removed) {
            memory.files.erase(path);
            // The empty value marks a deletion still to be written.
            memory.unsaved.insert_or_assign(path, std::nullopt);
        }
        for (const auto& [path, file] : changed) {
            memory.files.insert_or_assign(path, file);
            // Replaces any older pending change for the path, so a deletion that was never saved
            // does not undo the return of the file.
            memory.unsaved.insert_or_assign(path, file);
        }
        // Tests `unsaved` rather than this reading's changes, because it may still hold changes
        // from an earlier reading whose write failed.
        if (memory.unsaved.empty()) return true;
        std::vector<std::pair<QString, CachedFile>> toWrite;
        std::vector<QString> toRemove;
        for (const auto& [path, file] : memory.unsaved) {
            if (file)
                toWrite.emplace_back(path, *file);
            else
                toRemove.push_back(path);
        }
        const bool saved =
            cacheUnderRoot
                ? MemoryTagCache().update(toWrite, toRemove)
                : (cache ? *cache : cache.emplace(locations_.cachePath)).update(toWrite, toRemove);
        // After a failed write the changes stay and are tried again by the next reading. The
        // reading itself still succeeds, as its tags are in memory.
        if (saved) memory.unsaved.clear();
        return true;
    }

    static bool canOpen(const QString& path) {
        // O_NONBLOCK keeps the open from waiting if the path has meanwhile become a FIFO, and
        // O_NOCTTY keeps a terminal from becoming the controlling one.
        const int fd = LongPath::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    }

    // The folder picture a song item of `found` takes; empty for none.
    QString folderArtOf(const Found& found) const {
        // build() compares this result with the picture stored in an old item, so itemOf() must
        // store exactly what this returns, including the empty path for files without tags.
        if (!found.tags) return {};
        const auto art = folderArt_.find(found.folder);
        return art == folderArt_.end() ? QString() : art->second;
    }

    MediaItemPtr itemOf(const Found& found) const {
        auto item = std::make_shared<MediaItem>();
        item->path = found.path;
        // Derived from the path, so the id survives a change of tags but not a move of the file.
        item->persistentID = PersistentID::ofPathBytes(found.path);
        switch (found.fileClass) {
        case LibraryFileClass::Movie:
            item->mediaKind = MediaKind::Movie;
            break;
        case LibraryFileClass::Audiobook:
            item->mediaKind = MediaKind::Audiobook;
            break;
        default:
            // An audio file whose tags could not be read is not a song, which also keeps it out of
            // the music list.
            item->mediaKind = found.tags ? MediaKind::Song : MediaKind::Unknown;
        }
        if (!found.tags) {
            // Only the last suffix is dropped: "live.part1.mp4" gives "live.part1".
            item->title = BytePath::forDisplay(QFileInfo(found.path).completeBaseName());
        } else {
            const AudioTags& tags = *found.tags;
            // Turns an empty tag into an absent value for the optional fields; title and genre are
            // plain strings and may stay empty.
            auto present = [](const QString& text) {
                return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
            };
            item->title = tags.title;
            item->genre = tags.genre;
            item->artistName = present(tags.artist);
            item->album.title = present(tags.album);
            item->album.albumArtist = present(tags.albumArtist);
            item->album.discNumber = tags.discNumber;
            item->trackNumber = tags.trackNumber;
            item->totalTime = tags.durationMs;
            item->hasEmbeddedPicture = tags.hasPicture;
            item->folderArtPath = folderArtOf(found);
        }
        return item;
    }

    // Makes the library from the finished found_ and replaces the remembered items. It can do so
    // although const, since memory_ is a reference.
    std::shared_ptr<const MediaLibrary>
    build(const std::vector<std::vector<std::size_t>>& playlistEntries) const {
        auto library = std::make_shared<MediaLibrary>();
        std::vector<MediaItemPtr> items(found_.size());
        std::vector<MusicFolderSource::Memory::Made>& made = memory_.made;
        std::vector<MusicFolderSource::Memory::Made> now(found_.size());
        for (std::size_t i = 0; i < found_.size(); ++i) {
            const Found& found = found_[i];
            // A file met at the same place of an unchanged walk, in the state its item was made
            // from, with remembered tags both times and the same folder picture, makes the same
            // item.
            if (i < made.size() && made[i].item && !found.parsed && made[i].fromMemory &&
                made[i].stamp == found.stamp && made[i].fileClass == found.fileClass &&
                made[i].item->path == found.path &&
                made[i].item->folderArtPath == folderArtOf(found)) {
                items[i] = made[i].item;
            } else {
                // Reuse goes by position, so a new file early in the walk shifts the later ones
                // and their items are made anew, with equal contents.
                items[i] = itemOf(found);
            }
            // A file parsed in reading 1 is stored as not from memory, so reading 2 makes its item
            // again from the remembered tags, and reading 3 can reuse that one.
            now[i] = {found.stamp, found.fileClass, !found.parsed, items[i]};
        }
        // Replaced only after the loop, which still compares against the old entries.
        made = std::move(now);

        MediaPlaylist master;
        master.name = QStringLiteral("Library");
        master.isMaster = true;
        master.isVisible = false;
        // Hashing a fixed string gives the built-in list the same id in every run.
        master.persistentID = PersistentID::fnv1a64("kelo:library");
        MediaPlaylist music;
        music.name = QStringLiteral("Music");
        music.distinguishedKind = DistinguishedKind::Music;
        music.persistentID = PersistentID::fnv1a64("kelo:music");

        std::vector<bool> listed(found_.size(), false);
        // A file met by two names has its index here twice: the order 0, 1, 0 gives two media
        // items but, if both are songs, three entries in the music list.
        for (std::size_t index : rootOrder_) {
            if (!listed[index]) {
                listed[index] = true;
                library->allMediaItems.push_back(items[index]);
            }
            if (items[index]->mediaKind == MediaKind::Song) music.items.push_back(items[index]);
        }
        // What is left was reached by playlists only; it follows in the order the playlists first
        // named it.
        for (std::size_t i = 0; i < found_.size(); ++i)
            if (!listed[i]) library->allMediaItems.push_back(items[i]);
        // Must follow the loop above, so that the master list includes those files. Only the
        // pointers are copied; the items are shared.
        master.items = library->allMediaItems;
        library->allPlaylists.push_back(std::move(master));
        library->allPlaylists.push_back(std::move(music));

        for (std::size_t p = 0; p < playlistFiles_.size(); ++p) {
            const WalkedFile& file = playlistFiles_[p];
            MediaPlaylist playlist;
            playlist.path = file.path;
            playlist.persistentID = PersistentID::ofPathBytes(file.path);
            // The name comes from the folder's listing while the id comes from the canonical path,
            // so a symbolic link shows under its own name.
            playlist.name = BytePath::forDisplay(QFileInfo(file.name).completeBaseName());
            playlist.isVisible = !file.name.startsWith(u'.');
            playlist.items.reserve(playlistEntries[p].size());
            for (std::size_t index : playlistEntries[p])
                playlist.items.push_back(items[index]);
            library->allPlaylists.push_back(std::move(playlist));
        }
        return library;
    }

    const MusicFolderLocations& locations_;
    MusicFolderSource::Memory& memory_;
    const std::atomic<bool>* cancel_;
    FolderWalk::Root root_;
    // Files of the root first, then those only playlists reach; the position is the file's index
    // throughout the reading.
    std::vector<Found> found_;
    std::vector<std::size_t> rootOrder_;
    // Maps canonical paths, and the other spellings playlists used, to indexes in found_; several
    // keys may share one index.
    std::unordered_map<QString, std::size_t> byPath_;
    std::unordered_map<QString, QString> folderArt_;
    std::unordered_set<QString> lookedForArt_;
    std::vector<WalkedFile> playlistFiles_;
    std::unordered_set<QString> playlistPaths_;
    ReadingStats stats_;
};

} // namespace

MusicFolderLocations MusicFolderLocations::fromEnvironment() {
    MusicFolderLocations locations;
    // By its bytes, as a folder's name need not be UTF-8.
    const QString fromEnv = BytePath::fromBytes(qgetenv("KELO_LIBRARY"));
    // An unset variable and an empty one look the same here, and both fall back to the standard
    // music folder.
    locations.root = !fromEnv.isEmpty()
                         ? fromEnv
                         : QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    locations.playlistsDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                             QStringLiteral("/kelo/playlists");
    locations.cachePath = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                          QStringLiteral("/kelo/library.sqlite");
    return locations;
}

MusicFolderSource::MusicFolderSource(MusicFolderLocations locations)
    : locations_(std::move(locations)), memory_(std::make_shared<Memory>()) {}

// Const for the caller, yet it updates the shared memory through its pointer. The lock is held for
// the whole reading, so a second caller waits until the first is done.
MusicFolderSource::Reading MusicFolderSource::read(const std::atomic<bool>* cancel) const {
    try {
        const std::lock_guard lock(memory_->mutex);
        return Reader(locations_, *memory_, cancel).run();
    } catch (const std::exception& error) {
        // An exception becomes an ordinary failed reading, with a null library and its message in
        // `error`; the lock has already been released by then.
        Reading reading;
        reading.error = QStringLiteral("The music folder %1 cannot be read: %2")
                            .arg(locations_.root, QString::fromUtf8(error.what()));
        return reading;
    }
}

} // namespace kelo
