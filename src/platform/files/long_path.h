#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/stat.h>

// File access by path that works where the usual calls fail: a name that is not valid UTF-8 (the
// path given as BytePath makes it) and a path longer than PATH_MAX, which the kernel refuses
// whole and which is reached here folder by folder through openat(). Each call sets errno like
// the system call it stands for. Thread-safe.
namespace kelo::LongPath {

// open(2) of the path's bytes, for flags that create nothing (no O_CREAT); -1 with errno on
// failure.
int open(const QByteArray& path, int flags);
// stat(2), or lstat(2) without `followLinks`; false with errno on failure.
bool stat(const QByteArray& path, struct stat& info, bool followLinks = true);
// access(2); false with errno on failure.
bool access(const QByteArray& path, int mode);

// The canonical form of `path` (symbolic links, "." and ".." resolved), as realpath(3) gives it
// but for paths of any length; empty with errno when a part is missing or unreadable.
QByteArray realPath(const QByteArray& path);

int open(const QString& path, int flags);
bool stat(const QString& path, struct stat& info, bool followLinks = true);

// The whole content of the regular file at `path` when it holds at most `maxBytes`; empty when
// it cannot be read, is no regular file or is larger. Anything else (a FIFO, a device) is never
// opened.
std::optional<QByteArray> readFile(const QString& path, qint64 maxBytes);

} // namespace kelo::LongPath
