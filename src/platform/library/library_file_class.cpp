/*
 * Sorts file names into library classes by suffix and, for pictures, by base name too, ignoring
 * case, and picks the one picture that stands for a folder. The classifier looks at the name
 * alone. The folder search passes each entry through it first, then checks on disk that the entry
 * is a readable regular file, and keeps the best by rank and then by name.
 */
#include "platform/library/library_file_class.h"

#include "platform/files/byte_path.h"
#include "platform/files/long_path.h"
#include "platform/library/audio_tags.h"

#include <dirent.h>
#include <fcntl.h>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

namespace kelo {

namespace {

// Only the last dot counts: "a.b.mp3" gives "mp3". No dot, or a dot at the very end, gives an
// empty view, which the classifier ignores.
QStringView suffixOf(QStringView name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QStringView() : name.sliced(dot + 1);
}

QStringView baseOf(QStringView name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.first(dot);
}

bool oneOf(QStringView value, std::initializer_list<const char*> options) {
    for (const char* option : options)
        if (value.compare(QLatin1String(option), Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

LibraryFileClass classifyLibraryFile(QStringView name) {
    const QStringView suffix = suffixOf(name);
    if (suffix.isEmpty()) return LibraryFileClass::Ignored;
    if (oneOf(suffix, {"m3u", "m3u8"})) return LibraryFileClass::Playlist;
    if (oneOf(suffix, {"jpg", "jpeg", "png", "webp", "gif", "bmp"}))
        return oneOf(baseOf(name), {"cover", "folder", "front"}) ? LibraryFileClass::FolderArt
                                                                 : LibraryFileClass::Ignored;
    if (oneOf(suffix, {"mp4", "m4v", "mov", "mkv", "webm", "avi", "ogv", "mpg", "mpeg", "wmv"}))
        return LibraryFileClass::Movie;
    // Tested before the audio suffixes, so these stay audiobooks whatever isAudioExtension says of
    // them.
    if (oneOf(suffix, {"m4b", "aa", "aax"})) return LibraryFileClass::Audiobook;
    if (AudioTagReader::isAudioExtension(suffix.toString())) return LibraryFileClass::Audio;
    return LibraryFileClass::Ignored;
}

// Expects a name already classed as FolderArt: any other base name gets 2 as well, just like
// "front".
int folderArtRank(QStringView name) {
    const QStringView base = baseOf(name);
    if (base.compare(QLatin1String("cover"), Qt::CaseInsensitive) == 0) return 0;
    if (base.compare(QLatin1String("folder"), Qt::CaseInsensitive) == 0) return 1;
    return 2;
}

QString folderArtIn(const QString& folder) {
    const int fd = LongPath::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    DIR* dir = fdopendir(fd);
    // Once fdopendir succeeds the stream owns fd and closedir() closes it; only on failure must it
    // be closed here.
    if (!dir) {
        ::close(fd);
        return {};
    }
    QString best;
    while (const dirent* entry = readdir(dir)) {
        const QString name = BytePath::fromBytes(QByteArray(entry->d_name));
        if (classifyLibraryFile(name) != LibraryFileClass::FolderArt) continue;
        struct stat info {};
        // Flag 0 follows links, so a link to a readable picture counts, while a folder named
        // "cover.jpg" does not.
        if (fstatat(fd, entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode) ||
            faccessat(fd, entry->d_name, R_OK, 0) != 0)
            continue;
        // The best rank; within a rank, the first name in order.
        if (best.isEmpty() || folderArtRank(name) < folderArtRank(best) ||
            (folderArtRank(name) == folderArtRank(best) && name < best))
            best = name;
    }
    closedir(dir);
    if (best.isEmpty()) return {};
    return folder.endsWith(u'/') ? folder + best : folder + u'/' + best;
}

} // namespace kelo
