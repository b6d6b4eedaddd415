#include "platform/library/persistent_id.h"

#include "core/format.h"

#include <QDir>
#include <QFileInfo>

namespace kelo::PersistentID {

std::uint64_t fnv1a64(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

QString canonicalPath(const QString& path) {
    const QFileInfo info(path);
    QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty()) canonical = QDir::cleanPath(info.absoluteFilePath());
    return canonical;
}

std::string ofCanonicalPath(const QString& canonical) {
    const QByteArray utf8 = canonical.toUtf8();
    return Format::hexID(fnv1a64(std::string_view(utf8.constData(), std::size_t(utf8.size()))));
}

std::string ofPath(const QString& path) {
    return ofCanonicalPath(canonicalPath(path));
}

} // namespace kelo::PersistentID
