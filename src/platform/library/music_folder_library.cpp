/*
 * Answers look-ups from the last successful reading of the music folder and decides when that
 * reading must be made again. Look-ups lock the mutex, test for staleness and, if needed, read
 * again while still holding it, which replaces the library and the index by id together. The song
 * and playlist queries build on current() and work on the shared, immutable library after the lock
 * is released. Writing a playlist changes only the disk; the folder stamp makes the next look-up
 * notice it.
 */
#include "platform/library/music_folder_library.h"

#include "platform/files/byte_path.h"
#include "platform/library/library_file_class.h"
#include "platform/library/persistent_id.h"
#include "platform/library/playlist_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dirent.h>
#include <sys/stat.h>

namespace kelo {

namespace {

// Limits what unknown ids cost: a miss starts a new reading only when the last one is at least 5
// seconds old, while ids that are found are served until the reading passes 10 seconds.
constexpr auto missRefreshInterval = std::chrono::seconds(5);
constexpr auto maxReadingAge = std::chrono::seconds(10);

// What the playlists folder holds: each file's name, inode, size and modification time. Any
// write, replacement (a new inode) or removal changes it.
QByteArray folderStamp(const QString& path) {
    QByteArray stamp;
    // No folder and an unreadable one both give an empty stamp, so a folder that stays missing
    // does not count as a change, and one that appears later does.
    if (path.isEmpty()) return stamp;
    DIR* dir = opendir(BytePath::toBytes(path).constData());
    if (!dir) return stamp;
    while (dirent* entry = readdir(dir)) {
        struct stat st {};
        if (fstatat(dirfd(dir), entry->d_name, &st, 0) != 0) continue;
        stamp += entry->d_name;
        stamp += '/' + QByteArray::number(qulonglong(st.st_ino)) + '/' +
                 QByteArray::number(qlonglong(st.st_size)) + '/' +
                 QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.' +
                 QByteArray::number(qlonglong(st.st_mtim.tv_nsec)) + '\n';
    }
    closedir(dir);
    return stamp;
}

std::optional<std::uint64_t> parseID(std::string_view id) {
    // Exactly 16 digits of 4 bits fill the 64-bit value, so the shift below cannot lose any.
    // "000000000000001F" gives 31; a shorter id is refused, not padded.
    if (id.size() != 16) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : id) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0) return std::nullopt;
        value = value << 4 | std::uint64_t(digit);
    }
    return value;
}

QString safeFileName(const QString& name) {
    QString safe = name;
    for (QChar& c : safe)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20) c = u'_';
    // These names mean no file or a folder of their own: "" becomes "_" and ".." becomes "_..". A
    // name such as "a/b" has already become "a_b".
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String(".."))
        safe.prepend(u'_');
    return safe;
}

} // namespace

MusicFolderLibrary::MusicFolderLibrary(MusicFolderLocations locations)
    : source_(std::move(locations)) {}

// The caller must hold mutex_, as must the caller of staleLocked().
std::shared_ptr<const MediaLibrary> MusicFolderLibrary::readLocked(QString* error) {
    // Taken before the reading, so that a playlist written while it runs makes the stamps differ
    // and leads to another reading. Taken afterwards, it would hide that change.
    playlistsStamp_ = folderStamp(source_.locations().playlistsDir);
    MusicFolderSource::Reading reading = source_.read();
    lastRead_ = std::chrono::steady_clock::now();
    const bool ok = reading.library != nullptr;
    if (ok) {
        library_ = std::move(reading.library);
        byID_.clear();
        for (const MediaItemPtr& item : library_->allMediaItems)
            byID_.emplace(item->persistentID, item);
        error_.clear();
    } else {
        // The former library_ and byID_ stay as they were, so itemByID() can still answer from
        // them although this call returns null.
        error_ = reading.error;
    }
    if (error) *error = error_;
    return ok ? library_ : nullptr;
}

bool MusicFolderLibrary::staleLocked() const {
    // The folder is listed last, only when the two cheaper tests have not already settled it.
    return !library_ || std::chrono::steady_clock::now() - lastRead_ > maxReadingAge ||
           folderStamp(source_.locations().playlistsDir) != playlistsStamp_;
}

std::shared_ptr<const MediaLibrary> MusicFolderLibrary::current(QString* error) {
    std::lock_guard lock(mutex_);
    if (!staleLocked()) return library_;
    return readLocked(error);
}

std::shared_ptr<const MediaLibrary> MusicFolderLibrary::refresh(QString* error) {
    std::lock_guard lock(mutex_);
    return readLocked(error);
}

MediaItemPtr MusicFolderLibrary::itemByID(std::string_view id) {
    const std::optional<std::uint64_t> value = parseID(id);
    if (!value) return nullptr;
    std::lock_guard lock(mutex_);
    if (staleLocked()) readLocked(nullptr);
    if (auto found = byID_.find(*value); found != byID_.end()) return found->second;
    // Also stops a second reading right after the one that staleness may have just caused, since
    // that one has set lastRead_.
    if (std::chrono::steady_clock::now() - lastRead_ < missRefreshInterval) return nullptr;
    readLocked(nullptr);
    const auto found = byID_.find(*value);
    return found != byID_.end() ? found->second : nullptr;
}

std::vector<MediaItemPtr> MusicFolderLibrary::songs() {
    const auto library = current();
    if (!library) return {};
    for (const MediaPlaylist& playlist : library->allPlaylists)
        if (playlist.distinguishedKind == DistinguishedKind::Music) return playlist.items;
    return {};
}

std::vector<MediaPlaylist> MusicFolderLibrary::userPlaylists() {
    const auto library = current();
    std::vector<MediaPlaylist> playlists;
    if (!library) return playlists;
    // The built-in lists have no file, so an empty path tells them apart.
    for (const MediaPlaylist& playlist : library->allPlaylists)
        if (!playlist.path.isEmpty()) playlists.push_back(playlist);
    return playlists;
}

std::optional<MediaPlaylist> MusicFolderLibrary::playlistByID(std::string_view id) {
    const std::optional<std::uint64_t> value = parseID(id);
    if (!value) return std::nullopt;
    for (MediaPlaylist& playlist : userPlaylists())
        if (playlist.persistentID == *value) return std::move(playlist);
    return std::nullopt;
}

MusicFolderLibrary::Written MusicFolderLibrary::writePlaylist(const QString& name,
                                                              const QStringList& absolutePaths) {
    Written written;
    const QString folder = locations().playlistsDir;
    if (folder.isEmpty()) {
        written.error = QStringLiteral("There is no folder for playlists.");
        return written;
    }
    written.path = QDir(folder).absoluteFilePath(safeFileName(name) + QStringLiteral(".m3u8"));
    // No reading is started and no lock taken here: the new file's inode, size or time changes the
    // folder stamp.
    written.error = PlaylistFile::write(written.path, absolutePaths);
    return written;
}

QByteArray MusicFolderLibrary::artworkOfFile(const QString& path) {
    MediaItem item;
    item.path = PersistentID::canonicalPath(path);
    // Set without knowing, so that artworkData() tries the file itself first; when it holds no
    // picture, the folder picture found below is used.
    item.hasEmbeddedPicture = true;
    item.folderArtPath = folderArtIn(QFileInfo(item.path).absolutePath());
    return item.artworkData();
}

} // namespace kelo
