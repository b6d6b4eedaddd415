#pragma once

#include <QByteArray>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

// Folder chains deeper than PATH_MAX, which no single system call can name whole, made and
// removed through descriptors; and the removal of folders whose names are not UTF-8, which
// QDir cannot name. For tests; thread-compatible.
namespace kelo::testing {

inline void removeTree(int parent, const char* name);

// Removes the folder at `path` (bytes) with everything in it, when it goes out of scope.
class RemovedTree {
public:
    explicit RemovedTree(QByteArray path) : path_(std::move(path)) {}
    RemovedTree(const RemovedTree&) = delete;
    RemovedTree& operator=(const RemovedTree&) = delete;
    ~RemovedTree() {
        const qsizetype slash = path_.lastIndexOf('/');
        const QByteArray parent = slash <= 0 ? QByteArray("/") : path_.left(slash);
        const int fd = open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        removeTree(fd, path_.sliced(slash + 1).constData());
        close(fd);
    }

private:
    QByteArray path_;
};

class DeepFolders {
public:
    // Makes `depth` nested folders of long names inside the existing folder `base`.
    DeepFolders(const QByteArray& base, int depth);
    DeepFolders(const DeepFolders&) = delete;
    DeepFolders& operator=(const DeepFolders&) = delete;
    // Removes the chain and everything in it.
    ~DeepFolders();

    bool ok() const { return fd_ >= 0; }
    // The path of the deepest folder.
    const QByteArray& path() const { return path_; }
    // Writes `bytes` to the file `name` in the deepest folder; false on failure.
    bool write(const char* name, const QByteArray& bytes) const;
    // Makes the symbolic link `name` to `target` in the deepest folder; false on failure.
    bool link(const QByteArray& target, const char* name) const {
        return symlinkat(target.constData(), fd_, name) == 0;
    }

private:
    QByteArray base_;
    QByteArray first_; // the name of the outermost folder
    QByteArray path_;
    int fd_ = -1; // the deepest folder
};

// Removes `name` in the folder `parent`, with everything in it.
inline void removeTree(int parent, const char* name) {
    const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        unlinkat(parent, name, 0);
        return;
    }
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string entryName = entry->d_name;
        if (entryName != "." && entryName != "..") names.push_back(entryName);
    }
    for (const std::string& entryName : names)
        removeTree(fd, entryName.c_str());
    closedir(dir);
    unlinkat(parent, name, AT_REMOVEDIR);
}

inline DeepFolders::DeepFolders(const QByteArray& base, int depth) : base_(base), path_(base) {
    int fd = open(base.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < depth && fd >= 0; ++level) {
        const QByteArray name = QByteArray(200, 'd') + QByteArray::number(level);
        if (level == 0) first_ = name;
        const int next = mkdirat(fd, name.constData(), 0755) == 0
                             ? openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                             : -1;
        close(fd);
        fd = next;
        path_ += '/' + name;
    }
    fd_ = fd;
}

inline DeepFolders::~DeepFolders() {
    if (fd_ >= 0) close(fd_);
    if (first_.isEmpty()) return;
    const int base = open(base_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (base < 0) return;
    removeTree(base, first_.constData());
    close(base);
}

inline bool DeepFolders::write(const char* name, const QByteArray& bytes) const {
    const int fd = openat(fd_, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return close(fd) == 0 && written;
}

} // namespace kelo::testing
