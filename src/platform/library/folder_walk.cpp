#include "platform/library/folder_walk.h"

#include "platform/files/byte_path.h"
#include "platform/files/long_path.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kelo {

namespace {

FileStamp stampOf(const struct stat& st) {
    return {std::int64_t(st.st_size),
            std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
            std::int64_t(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec,
            std::uint64_t(st.st_ino)};
}

std::string realPath(const std::string& path) {
    return LongPath::realPath(QByteArray::fromStdString(path)).toStdString();
}

// File systems that show the kernel's state rather than files (proc, sysfs and the like): a link
// into one, say to "/", must not make the walk read the machine's processes and devices.
bool onPseudoFileSystem(const std::string& folder) {
    struct statfs fs {};
    if (statfs(folder.c_str(), &fs) != 0) {
        if (errno != ENAMETOOLONG) return false;
        const int fd =
            LongPath::open(QByteArray::fromStdString(folder), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        const int asked = fstatfs(fd, &fs);
        close(fd);
        if (asked != 0) return false;
    }
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x9fa0:     // proc
    case 0x62656572: // sysfs
    case 0x64626720: // debugfs
    case 0x74726163: // tracefs
    case 0x73636673: // securityfs
    case 0x27e0eb:   // cgroup
    case 0x63677270: // cgroup2
    case 0xcafe4a11: // bpf
    case 0x6165676c: // pstore
    case 0x62656570: // configfs
    case 0x65735543: // fusectl
    case 0x1cd1:     // devpts
    case 0x19800202: // mqueue
    case 0xde5e81e4: // efivarfs
    case 0xf97cff8c: // selinuxfs
    case 0x42494e4d: // binfmt_misc
    case 0x6e736673: // nsfs
    case 0x0187:     // autofs
        return true;
    default:
        return false;
    }
}

// Names are bytes: one that is not UTF-8 keeps them (see BytePath).
QString decodeName(const std::string& bytes) {
    return BytePath::fromBytes(QByteArray::fromStdString(bytes));
}

// Opens a folder by its whole path, however long (see LongPath).
int openFolder(const std::string& path, int flags) {
    return LongPath::open(QByteArray::fromStdString(path), flags);
}

class Walker {
public:
    Walker(const FolderWalk::Visit& visit, const FolderWalk::Root& root)
        : visit_(visit), root_(root) {}

    // Whether a folder that could not be read lost the whole walk its root.
    bool lost() const { return lost_; }

    // `folder` is canonical and a folder; `st` describes it.
    void walkRoot(const std::string& folder, const struct stat& st) {
        if (!enter(folder, st, 0)) return;
        walk(folder, openFolder(folder, openFlags), st.st_dev, 0);
    }

private:
    static constexpr int openFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

    // Whether the folder `st` describes is to be walked: not met before, and not on a pseudo
    // file system (another mount, so another device than `parentDevice`).
    bool enter(const std::string& folder, const struct stat& st, dev_t parentDevice) {
        if (!visited_.insert({st.st_dev, st.st_ino}).second) return false;
        return st.st_dev == parentDevice || !onPseudoFileSystem(folder);
    }

    // Walks the folder open as `fd` (taken; -1 when it could not be opened) at canonical path
    // `folder`, which lies on `device`. Its subfolders are opened through it by name, which
    // spares the kernel a look-up of every whole path.
    void walk(const std::string& folder, int fd, dev_t device, int depth) {
        if (fd < 0) {
            checkRoot();
            return;
        }
        if (lost_) {
            close(fd);
            return;
        }
        DIR* dir = fdopendir(fd);
        if (!dir) {
            close(fd);
            checkRoot();
            return;
        }
        std::vector<std::string> names;
        while (dirent* entry = readdir(dir)) {
            const std::string_view name(entry->d_name);
            if (name == "." || name == "..") continue;
            names.emplace_back(name);
        }
        std::sort(names.begin(), names.end());

        const QString folderName = decodeName(folder);
        struct Subfolder {
            std::string path;
            const std::string* name; // null when reached through a link
            struct stat st;
        };
        std::vector<Subfolder> subfolders;
        for (const std::string& name : names) {
            struct stat entry {};
            if (fstatat(fd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) continue;
            std::string path = folder == "/" ? "/" + name : folder + "/" + name;
            const std::string* own = &name;
            if (S_ISLNK(entry.st_mode)) {
                if (fstatat(fd, name.c_str(), &entry, 0) != 0) continue; // dangling
                path = realPath(path);
                if (path.empty()) continue;
                own = nullptr;
            }
            if (S_ISDIR(entry.st_mode)) {
                subfolders.push_back({std::move(path), own, entry});
            } else if (S_ISREG(entry.st_mode)) {
                WalkedFile file;
                file.path = decodeName(path);
                file.folder = folderName;
                file.name = decodeName(name);
                file.stamp = stampOf(entry);
                visit_(file);
            }
        }
        // Below some depth the folder is closed first, so a deep tree never holds more than
        // that many open.
        const bool nested = depth + 1 < maxOpenDepth;
        if (!nested) {
            closedir(dir);
            dir = nullptr;
        }
        for (const Subfolder& subfolder : subfolders) {
            if (lost_) break;
            if (!enter(subfolder.path, subfolder.st, device)) continue;
            const int child = nested && subfolder.name
                                  ? openat(fd, subfolder.name->c_str(), openFlags | O_NOFOLLOW)
                                  : openFolder(subfolder.path, openFlags);
            walk(subfolder.path, child, subfolder.st.st_dev, depth + 1);
        }
        if (dir) closedir(dir);
    }

    // A folder that vanished or was refused may mean the root itself went.
    void checkRoot() {
        if (!root_.intact()) lost_ = true;
    }

    static constexpr int maxOpenDepth = 64;

    const FolderWalk::Visit& visit_;
    const FolderWalk::Root& root_;
    std::set<std::pair<dev_t, ino_t>> visited_;
    bool lost_ = false;
};

} // namespace

namespace {

// A folder that can be listed and entered, however long its path; `st` describes it.
bool readableFolder(const std::string& path, struct stat& st) {
    const QByteArray bytes = QByteArray::fromStdString(path);
    return LongPath::stat(bytes, st) && S_ISDIR(st.st_mode) &&
           LongPath::access(bytes, R_OK | X_OK);
}

} // namespace

bool FolderWalk::Root::intact() const {
    struct stat st {};
    return readableFolder(path, st) && st.st_dev == device && st.st_ino == inode &&
           realPath(path) == path;
}

FolderWalk::Outcome FolderWalk::run(const QString& root, const Visit& visit, Root* walked) {
    const std::string canonical = realPath(BytePath::toBytes(root).toStdString());
    if (canonical.empty()) return Outcome::Unreadable;
    struct stat st {};
    if (!readableFolder(canonical, st)) return Outcome::Unreadable;
    Root start{canonical, st.st_dev, st.st_ino};
    Walker walker(visit, start);
    walker.walkRoot(canonical, st);
    const bool lost = walker.lost() || !start.intact();
    if (walked) *walked = std::move(start);
    return lost ? Outcome::Lost : Outcome::Walked;
}

bool FolderWalk::statRegular(const QString& path, FileStamp& stamp) {
    struct stat st {};
    if (!LongPath::stat(path, st) || !S_ISREG(st.st_mode)) return false;
    stamp = stampOf(st);
    return true;
}

} // namespace kelo
