#pragma once

#include "platform/library/file_stamp.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>

namespace kelo {

// One regular file met by a walk.
struct WalkedFile {
    QString path;   // canonical absolute path
    QString folder; // canonical path of the folder that holds it
    QString name;   // the name as the folder lists it (a symbolic link's own name)
    FileStamp stamp;
};

// Walks a folder tree, following symbolic links, visiting each folder once (so link loops end),
// and passing every regular file to `visit` in a fixed order (names sorted bytewise within a
// folder, files before subfolders). Names are bytes: paths keep them as BytePath does, and
// folders deeper than PATH_MAX are read through their descriptors. Folders and files that cannot
// be read are skipped; devices,
// FIFOs and sockets are never passed; folders of pseudo file systems (proc, sysfs and the like)
// are never entered. Thread-compatible: a walk uses only its own state.
class FolderWalk {
public:
    using Visit = std::function<void(const WalkedFile&)>;

    // The folder a walk started from, to tell later whether it is still there.
    struct Root {
        std::string path; // canonical, as the file system spells it
        dev_t device = 0;
        ino_t inode = 0;

        // Whether `path` still names this folder and it can still be listed.
        bool intact() const;
    };

    enum class Outcome {
        Walked,
        Unreadable, // the root is not a readable folder
        Lost,       // the root went away or became unreadable during the walk
    };

    // Walks `root`; `walked`, when given, receives the folder it started from.
    static Outcome run(const QString& root, const Visit& visit, Root* walked = nullptr);

    // The stamp of the regular file at `path`, following links; false when it is not a regular
    // file.
    static bool statRegular(const QString& path, FileStamp& stamp);
};

} // namespace kelo
