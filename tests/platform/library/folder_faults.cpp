/*
 * Defines opendir, open and openat in the test program itself, so that calls resolved by the
 * dynamic linker land here before they reach the C library. Each one reports the folder to
 * opening(), which records it and may run the action a test has set, and then passes the call on
 * through dlsym(RTLD_NEXT). The functions that tests call and the replaced ones share one Fault
 * object, guarded by its mutex.
 */
#include "folder_faults.h"

#include <QFile>
#include <climits>
#include <cstdarg>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace kelo::testing {

namespace {

struct Fault {
    std::mutex mutex;
    std::string folder;
    std::function<void()> action;
    std::vector<std::string> opened;
    // Off until foldersOpenedUnder is first called, so that programs that never count do not
    // gather paths.
    bool recording = false;
};

// Built on first use, because a folder may be opened before this file's static objects would have
// been set up.
Fault& fault() {
    static Fault instance;
    return instance;
}

} // namespace

void beforeOpeningFolder(const QString& folder, std::function<void()> action) {
    Fault& f = fault();
    const std::lock_guard lock(f.mutex);
    // Kept as the bytes the system calls receive. The comparison is exact, so a different spelling
    // of the same folder does not match.
    f.folder = QFile::encodeName(folder).toStdString();
    f.action = std::move(action);
}

void clearFolderFaults() {
    Fault& f = fault();
    const std::lock_guard lock(f.mutex);
    f.folder.clear();
    f.action = nullptr;
}

int foldersOpenedUnder(const QString& prefix) {
    Fault& f = fault();
    const std::lock_guard lock(f.mutex);
    const std::string bytes = QFile::encodeName(prefix).toStdString();
    int count = 0;
    // This is a plain text prefix: "/a/b" also counts "/a/bc".
    for (const std::string& path : f.opened)
        if (path.starts_with(bytes)) ++count;
    // Paths outside the prefix are dropped too, so each call starts a new count for every prefix.
    f.opened.clear();
    f.recording = true;
    return count;
}

} // namespace kelo::testing

namespace {

// Records the opening of `folder` and runs the action set for it.
void opening(const std::string& folder) {
    // The action is taken out under the lock but run after it is released. It may open folders or
    // set another action itself, and would deadlock on the mutex otherwise.
    std::function<void()> action;
    {
        kelo::testing::Fault& f = kelo::testing::fault();
        const std::lock_guard lock(f.mutex);
        if (f.recording) f.opened.push_back(folder);
        if (f.action && f.folder == folder) {
            action = std::move(f.action);
            // A std::function that was moved from has no specified value, so it is emptied
            // explicitly to make the action run once.
            f.action = nullptr;
        }
    }
    if (action) action();
}

// The path that `name` names relative to the folder open as `dirfd`.
std::string pathAt(int dirfd, const char* name) {
    // As in openat, an absolute name ignores the descriptor.
    if (dirfd == AT_FDCWD || name[0] == '/') return name;
    char folder[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(dirfd);
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t length = readlink(link.c_str(), folder, sizeof folder - 1);
    if (length <= 0) return name;
    const std::string base(folder, std::size_t(length));
    // The root already ends in a slash: "/" and "a" give "/a", while "/music" and "a" give
    // "/music/a".
    return base == "/" ? "/" + std::string(name) : base + "/" + name;
}

} // namespace

extern "C" DIR* opendir(const char* name) {
    using Open = DIR* (*)(const char*);
    // RTLD_NEXT finds the definition after this one; calling opendir by name would recurse.
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "opendir"));
    opening(name);
    return next(name);
}

// Folders are opened with O_DIRECTORY, by path or relative to their parent.
extern "C" int open(const char* name, int flags, ...) {
    using Open = int (*)(const char*, int, ...);
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"));
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    if (flags & O_DIRECTORY) opening(name);
    return next(name, flags, mode);
}

extern "C" int openat(int dirfd, const char* name, int flags, ...) {
    using Open = int (*)(int, const char*, int, ...);
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "openat"));
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    if (flags & O_DIRECTORY) opening(pathAt(dirfd, name));
    return next(dirfd, name, flags, mode);
}
