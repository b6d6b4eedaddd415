/*
 * open(), stat() and access() first try the plain system call and fall back only when it fails
 * with ENAMETOOLONG. The fallback lets openParent() walk to the folder that holds the last name,
 * then applies the *at() form of the call to that name. realPath() uses stat() on a growing prefix
 * and resolves links itself, while readFile() adds type and size checks around stat() and open().
 * Descriptor keeps errno while it closes folders, so the caller sees the error of the call that
 * failed.
 */
#include "platform/files/long_path.h"

#include "platform/files/byte_path.h"

#include <QList>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace kelo::LongPath {

namespace {

// Closes a descriptor on every way out, keeping errno.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(-1); }
    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0) {
            const int saved = errno;
            ::close(fd_);
            errno = saved;
        }
        fd_ = fd;
    }
    // The descriptor (or AT_FDCWD), no longer closed here.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// The folder that holds the last name of `path` (its descriptor, or AT_FDCWD), reached in steps
// shorter than PATH_MAX; `name` receives that last name. -1 with errno on failure.
int openParent(const QByteArray& path, QByteArray& name) {
    QByteArrayView remaining(path);
    Descriptor folder(AT_FDCWD);
    if (remaining.startsWith('/')) {
        folder.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() < 0) return -1;
    }
    auto step = [&folder](QByteArrayView folders) {
        // O_PATH needs no read permission on the folder, so one that may only be searched still
        // serves. The old folder is the base of this call and is closed only once the new one is
        // open.
        const int next = ::openat(folder.get(), folders.toByteArray().constData(),
                                  O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (next < 0) return false;
        folder.reset(next);
        return true;
    };
    for (;;) {
        // A doubled slash at a cut would leave the rest starting with "/", and openat() would then
        // begin at the root and ignore the folder already reached.
        while (remaining.startsWith('/'))
            remaining = remaining.sliced(1);
        const qsizetype lastSlash = remaining.lastIndexOf('/');
        if (lastSlash < 0) {
            name = remaining.toByteArray();
            break;
        }
        // "a/b/c" steps into "a/b" and leaves the name "c"; "a/b/" leaves an empty name, for which
        // open(), stat() and access() use "." instead.
        if (remaining.size() < PATH_MAX) {
            if (!step(remaining.first(lastSlash))) return -1;
            name = remaining.sliced(lastSlash + 1).toByteArray();
            break;
        }
        // The longest run of whole names that fits in one step.
        const qsizetype cut = remaining.first(PATH_MAX - 1).lastIndexOf('/');
        if (cut <= 0) {
            errno = ENAMETOOLONG; // a single name longer than any file system allows
            return -1;
        }
        if (!step(remaining.first(cut))) return -1;
        remaining = remaining.sliced(cut + 1);
    }
    return folder.release();
}

// The target of the symbolic link at `path`; empty with errno on failure.
QByteArray readLink(const QByteArray& path) {
    QByteArray name;
    Descriptor folder(openParent(path, name));
    // The test is for -1 and not for any negative value, because AT_FDCWD, the result for a bare
    // relative name, is negative as well.
    if (folder.get() == -1) return {};
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t size = ::readlinkat(folder.get(), name.constData(), target.data(), PATH_MAX);
    if (size <= 0) return {};
    // readlinkat() writes no terminating zero; its count alone tells where the target ends.
    target.truncate(qsizetype(size));
    return target;
}

// Adds the names of `path` to `pending`, the next name last.
void pushNames(const QByteArray& path, std::vector<QByteArray>& pending) {
    // "a/./b//c" is pushed as c, b, a, so that taking from the back gives a first. ".." is kept,
    // since what it means depends on the links met before it.
    const QList<QByteArray> names = path.split('/');
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        if (!name->isEmpty() && *name != ".") pending.push_back(*name);
}

} // namespace

QByteArray realPath(const QByteArray& path) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.constData(), nullptr),
                                                               &std::free);
    if (resolved) return QByteArray(resolved.get());
    if (errno != ENAMETOOLONG) return {};
    // Name by name, as the kernel resolves a path, with each step reached through LongPath.
    QByteArray canonical; // empty for "/"
    if (!path.startsWith('/')) {
        const std::unique_ptr<char, decltype(&std::free)> here(getcwd(nullptr, 0), &std::free);
        if (!here) return {};
        canonical = here.get();
        if (canonical == "/") canonical.clear();
    }
    std::vector<QByteArray> pending;
    pushNames(path, pending);
    int links = 0;
    while (!pending.empty()) {
        const QByteArray name = std::move(pending.back());
        pending.pop_back();
        if (name == "..") {
            // "/a/b" becomes "/a", "/a" becomes empty, and empty stays empty, as ".." at the root
            // does. Cutting the text is enough because canonical holds only names already
            // resolved, none of them a link.
            canonical.truncate(std::max<qsizetype>(canonical.lastIndexOf('/'), 0));
            continue;
        }
        const QByteArray next = canonical + '/' + name;
        struct stat info {};
        if (!stat(next, info, false)) return {};
        if (S_ISLNK(info.st_mode)) {
            if (++links > 40) { // as the kernel gives up on link chains
                errno = ELOOP;
                return {};
            }
            const QByteArray target = readLink(next);
            if (target.isEmpty()) return {};
            // canonical still names the folder of the link, which is where a relative target
            // starts: in "/a", a link to "../b" goes through the empty root to "/b". The names
            // that followed the link stay in pending beneath those of the target.
            if (target.startsWith('/')) canonical.clear();
            pushNames(target, pending);
            continue;
        }
        // Names still to come, ".." included, need a folder here; without this test "file/.."
        // would pass by the cutting of text alone.
        if (!pending.empty() && !S_ISDIR(info.st_mode)) {
            errno = ENOTDIR;
            return {};
        }
        canonical = next;
    }
    return canonical.isEmpty() ? QByteArray("/") : canonical;
}

int open(const QByteArray& path, int flags) {
    const int fd = ::open(path.constData(), flags);
    if (fd >= 0 || errno != ENAMETOOLONG) return fd;
    QByteArray name;
    Descriptor folder(openParent(path, name));
    if (folder.get() == -1) return -1;
    return ::openat(folder.get(), name.isEmpty() ? "." : name.constData(), flags);
}

bool stat(const QByteArray& path, struct stat& info, bool followLinks) {
    const int done =
        followLinks ? ::stat(path.constData(), &info) : ::lstat(path.constData(), &info);
    if (done == 0) return true;
    if (errno != ENAMETOOLONG) return false;
    QByteArray name;
    Descriptor folder(openParent(path, name));
    if (folder.get() == -1) return false;
    return ::fstatat(folder.get(), name.isEmpty() ? "." : name.constData(), &info,
                     followLinks ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
}

bool access(const QByteArray& path, int mode) {
    if (::access(path.constData(), mode) == 0) return true;
    if (errno != ENAMETOOLONG) return false;
    QByteArray name;
    Descriptor folder(openParent(path, name));
    if (folder.get() == -1) return false;
    // Flags of 0 make faccessat() check with the real user and group ids, as access(2) does.
    return ::faccessat(folder.get(), name.isEmpty() ? "." : name.constData(), mode, 0) == 0;
}

int open(const QString& path, int flags) {
    return open(BytePath::toBytes(path), flags);
}

bool stat(const QString& path, struct stat& info, bool followLinks) {
    return stat(BytePath::toBytes(path), info, followLinks);
}

std::optional<QByteArray> readFile(const QString& path, qint64 maxBytes) {
    // stat before open: opening a FIFO or a device can have effects of its own.
    struct stat info {};
    if (!stat(path, info) || !S_ISREG(info.st_mode)) return std::nullopt;
    // Should the path become a FIFO after the stat, O_NONBLOCK keeps the open from waiting for a
    // writer; O_NOCTTY keeps a terminal from becoming the controlling one.
    Descriptor fd(open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) return std::nullopt;
    // This checks the file actually opened, which may differ from the one the path named before.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxBytes)
        return std::nullopt;
    QByteArray bytes;
    char piece[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.get(), piece, sizeof piece);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        // The file can grow after fstat(), so the limit is applied to the bytes read as well:
        // exactly maxBytes passes, one more gives up the whole result.
        if (bytes.size() + got > maxBytes) return std::nullopt;
        bytes.append(piece, qsizetype(got));
    }
    return bytes;
}

} // namespace kelo::LongPath
