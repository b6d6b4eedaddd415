/*
 * Turns a file path into a persistent identifier: the path is made canonical, its bytes are hashed
 * and the hash is printed as hexadecimal, so different spellings of one existing file's path share
 * an identifier.
 */
#include "platform/library/persistent_id.h"

#include "core/format.h"
#include "platform/files/byte_path.h"
#include "platform/files/long_path.h"

#include <QDir>
#include <QFileInfo>

namespace kelo::PersistentID {

std::uint64_t fnv1a64(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // Read as unsigned, because a signed char of 0x80 or more would sign-extend and flip the upper
    // bits of the hash in the XOR.
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

QString canonicalPath(const QString& path) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QByteArray resolved = LongPath::realPath(BytePath::toBytes(absolute));
    return resolved.isEmpty() ? absolute : BytePath::fromBytes(resolved);
}

std::uint64_t ofPathBytes(const QString& path) {
    const QByteArray bytes = BytePath::toBytes(path);
    return fnv1a64(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

std::string ofCanonicalPath(const QString& canonical) {
    return Format::hexID(ofPathBytes(canonical));
}

std::string ofPath(const QString& path) {
    return ofCanonicalPath(canonicalPath(path));
}

} // namespace kelo::PersistentID
