#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace kelo {

// One regular file met by a walk.
struct WalkedFile {
    QString path;   // canonical absolute path
    QString folder; // canonical path of the folder that holds it
    QString name;   // the name as the folder lists it (a symbolic link's own name)
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
};

// Walks a folder tree, following symbolic links, visiting each folder once (so link loops end),
// and passing every regular file to `visit` in a fixed order (names sorted bytewise within a
// folder, files before subfolders). Folders and files that cannot be read are skipped; devices,
// FIFOs and sockets are never passed. Thread-compatible: a walk uses only its own state.
class FolderWalk {
public:
    using Visit = std::function<void(const WalkedFile&)>;

    // Returns false when `root` itself is not a readable folder.
    static bool run(const QString& root, const Visit& visit);

    // The size and modification time of the regular file at `path`, following links; false when
    // it is not a readable regular file.
    static bool statRegular(const QString& path, std::int64_t& size, std::int64_t& mtimeNs);
};

} // namespace kelo
