#include "folder_faults.h"

#include <QFile>
#include <dirent.h>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <vector>

namespace kelo::testing {

namespace {

struct Fault {
    std::mutex mutex;
    std::string folder;
    std::function<void()> action;
    std::vector<std::string> opened;
    bool recording = false;
};

Fault& fault() {
    static Fault instance;
    return instance;
}

} // namespace

void beforeOpeningFolder(const QString& folder, std::function<void()> action) {
    Fault& f = fault();
    const std::lock_guard lock(f.mutex);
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
    for (const std::string& path : f.opened)
        if (path.starts_with(bytes)) ++count;
    f.opened.clear();
    f.recording = true;
    return count;
}

} // namespace kelo::testing

extern "C" DIR* opendir(const char* name) {
    using Open = DIR* (*)(const char*);
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "opendir"));
    std::function<void()> action;
    {
        kelo::testing::Fault& f = kelo::testing::fault();
        const std::lock_guard lock(f.mutex);
        if (f.recording) f.opened.emplace_back(name);
        if (f.action && f.folder == name) {
            action = std::move(f.action);
            f.action = nullptr;
        }
    }
    if (action) action();
    return next(name);
}
