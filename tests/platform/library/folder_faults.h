#pragma once

#include <QString>
#include <functional>

// Faults injected into the library reader's walk: the test program's own opendir(), and open()
// and openat() of folders (O_DIRECTORY), run an action just before a chosen folder is opened, as
// if another process acted at that moment. Linking folder_faults.cpp replaces those functions for
// the whole test program; without an action set they only pass calls on. Main thread of a test sets and clears the action.
namespace kelo::testing {

// Runs `action` once, just before the first opendir() of `folder` (a canonical path).
void beforeOpeningFolder(const QString& folder, std::function<void()> action);
// Forgets an action that has not run.
void clearFolderFaults();
// How many folders whose path starts with `prefix` were opened since the last call; counts
// from the first call on.
int foldersOpenedUnder(const QString& prefix);

} // namespace kelo::testing
