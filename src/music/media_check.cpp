/*
 * Turns a URI into the list of local files to play, or into a D-Bus error that says why not.
 * resolveMedia() runs the whole path: the URI becomes a byte-exact path, then either that one file
 * is checked or a playlist is read and its entries are filtered by the same check. A file is
 * tested with stat, then open, then a look at its first bytes. No state is kept between calls, and
 * an empty error means success.
 */
#include "music/media_check.h"

#include "music/media_probe.h"
#include "platform/files/byte_path.h"

#include <QFile>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelo {

namespace {

const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
const QString kFileNotFound = QStringLiteral("org.freedesktop.DBus.Error.FileNotFound");
const QString kAccessDenied = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");

MediaError invalid(const QString& message) {
    return {kInvalidArgs, message};
}

// Permission errors get their own D-Bus name; any other errno, such as EMFILE or EIO, is reported
// as InvalidArgs with the system's text.
MediaError failure(int code, const QString& path) {
    const QString reason = QString::fromLocal8Bit(std::strerror(code));
    if (code == EACCES || code == EPERM)
        return {kAccessDenied, QStringLiteral("cannot read %1: %2").arg(path, reason)};
    return invalid(QStringLiteral("cannot open %1: %2").arg(path, reason));
}

} // namespace

LocalPath localPathOfUri(const QString& uri) {
    const QUrl url(uri, QUrl::TolerantMode);
    if (uri.isEmpty() || !url.isValid())
        return {{}, invalid(QStringLiteral("not a valid URI: \"%1\"").arg(uri))};
    if (url.scheme() != u"file")
        return {{},
                invalid(QStringLiteral("unsupported URI scheme \"%1\" (only file is played)")
                            .arg(url.scheme()))};
    if (!url.host().isEmpty() && url.host() != u"localhost")
        return {{}, invalid(QStringLiteral("not a local file: \"%1\"").arg(uri))};
    // The bytes of the name as they were percent-encoded, whether UTF-8 or not.
    const QString path = BytePath::fromBytes(
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    // A %00 in the URI decodes to a null character, which would cut the name short in the C calls
    // below: /a.mp3%00.txt would open /a.mp3.
    if (path.isEmpty() || !path.startsWith(u'/') || path.contains(QChar(0)))
        return {{}, invalid(QStringLiteral("not a file path: \"%1\"").arg(uri))};
    return {path, std::nullopt};
}

namespace {

// The checks of checkRegularReadableFile(); with `head`, also the file's first bytes.
std::optional<MediaError> checkRegularFile(const QString& path, QByteArray* head) {
    const QByteArray name = BytePath::toBytes(path);
    // stat before open: opening a device or a FIFO can have effects of its own.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        const int code = errno;
        if (code == ENOENT || code == ENOTDIR)
            return MediaError{kFileNotFound, QStringLiteral("no such file: %1").arg(path)};
        return failure(code, path);
    }
    if (!S_ISREG(info.st_mode)) return invalid(QStringLiteral("not a regular file: %1").arg(path));
    // The file can be replaced between stat and open; with O_NONBLOCK, opening a FIFO put in its
    // place returns at once instead of waiting for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return failure(errno, path);
    if (head) {
        head->resize(kProbeBytes);
        qsizetype done = 0;
        // One read may return less than asked, so it repeats until the buffer is full or nothing
        // more comes: a 10,000-byte file gives 10,000, then 0, and the 16,384-byte buffer is cut
        // to 10,000.
        while (done < head->size()) {
            const ssize_t got = ::read(fd, head->data() + done, std::size_t(head->size() - done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += got;
        }
        head->truncate(done);
    }
    ::close(fd);
    return std::nullopt;
}

} // namespace

std::optional<MediaError> checkRegularReadableFile(const QString& path) {
    return checkRegularFile(path, nullptr);
}

std::optional<MediaError> checkPlayableFile(const QString& path) {
    QByteArray head;
    if (auto error = checkRegularFile(path, &head)) return error;
    if (head.isEmpty()) return invalid(QStringLiteral("the file %1 is empty").arg(path));
    if (!looksLikeAudio(head))
        return invalid(QStringLiteral("not an audio file that can be played: %1").arg(path));
    return std::nullopt;
}

bool isPlaylistPath(const QString& path) {
    return path.endsWith(u".m3u", Qt::CaseInsensitive) ||
           path.endsWith(u".m3u8", Qt::CaseInsensitive);
}

MediaList resolveMedia(const QString& uri, const PlaylistReader& readPlaylist,
                       const std::function<bool()>& stop) {
    const LocalPath local = localPathOfUri(uri);
    if (local.error) return {{}, local.error};
    if (!isPlaylistPath(local.path)) {
        if (auto error = checkPlayableFile(local.path)) return {{}, error};
        return {{local.path}, std::nullopt};
    }
    if (auto error = checkRegularReadableFile(local.path)) return {{}, error};
    if (!readPlaylist)
        return {{},
                MediaError{QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                           QStringLiteral("playlists cannot be read")}};
    std::vector<QString> entries;
    if (auto error = readPlaylist(local.path, entries)) return {{}, error};
    MediaList list;
    for (QString& entry : entries) {
        if (stop && stop()) break;
        // An entry that fails is left out and its error dropped. Nested playlists are left out
        // too, so playlists that name each other cannot cause a loop.
        if (!isPlaylistPath(entry) && !checkPlayableFile(entry))
            list.paths.push_back(std::move(entry));
    }
    // Also reached when `stop` answered true before a playable entry was found, so a caller that
    // stops the checks must not take this error at face value.
    if (list.paths.empty())
        list.error =
            invalid(QStringLiteral("the playlist %1 has no playable entry").arg(local.path));
    return list;
}

} // namespace kelo
