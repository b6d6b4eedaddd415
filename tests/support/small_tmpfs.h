#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace kelo::testing {

// A tmpfs of a few pages on a fresh temporary folder, for tests of a full disk. Mounting needs
// root (as in CI); where it is refused, mounted() is false and error() says why, for a skip.
class SmallTmpfs {
public:
    explicit SmallTmpfs(qint64 bytes) {
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
        if (!dir_.isValid()) {
            error_ = QStringLiteral("no temporary folder");
        } else if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs",
                           MS_NOSUID | MS_NODEV, options.constData()) != 0) {
            error_ = QStringLiteral("cannot mount a tmpfs: %1")
                         .arg(QString::fromLocal8Bit(std::strerror(errno)));
        } else {
            mounted_ = true;
        }
    }
    ~SmallTmpfs() {
        if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return mounted_; }
    const QString& error() const { return error_; }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    static qint64 pageSize() { return ::sysconf(_SC_PAGESIZE); }

    // Fills the file system with a file of its own, then frees `pages` pages of it again; false
    // when the free space does not come out as asked.
    bool leaveFree(int pages) {
        const QByteArray filler = QFile::encodeName(filePath(QStringLiteral(".filler")));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) return false;
        const std::vector<char> chunk(std::size_t(pageSize()), 'f');
        off_t size = 0;
        for (;;) {
            const ssize_t written = ::write(fd, chunk.data(), chunk.size());
            if (written <= 0) break;
            size += written;
        }
        const off_t kept = (size / pageSize() - pages) * pageSize();
        const bool truncated = kept >= 0 && ::ftruncate(fd, kept) == 0;
        ::close(fd);
        return truncated && freeBytes() == pages * pageSize();
    }
    // Frees all the space the filler took.
    void emptyFiller() { QFile::remove(filePath(QStringLiteral(".filler"))); }

    qint64 freeBytes() const {
        struct statvfs info {};
        if (::statvfs(QFile::encodeName(dir_.path()).constData(), &info) != 0) return -1;
        return qint64(info.f_bavail) * qint64(info.f_frsize);
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString error_;
};

} // namespace kelo::testing
