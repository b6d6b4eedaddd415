#include "folder_faults.h"

#include <QFile>
#include <dirent.h>
#include <dlfcn.h>
#include <mutex>
#include <string>

namespace kelo::testing {

namespace {

struct Fault {
    std::mutex mutex;
    std::string folder;
    std::function<void()> action;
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

} // namespace kelo::testing

extern "C" DIR* opendir(const char* name) {
    using Open = DIR* (*)(const char*);
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "opendir"));
    std::function<void()> action;
    {
        kelo::testing::Fault& f = kelo::testing::fault();
        const std::lock_guard lock(f.mutex);
        if (f.action && f.folder == name) {
            action = std::move(f.action);
            f.action = nullptr;
        }
    }
    if (action) action();
    return next(name);
}
