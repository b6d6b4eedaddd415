#pragma once

namespace kelo {

// Keeps Qt's complaints about a missing or unusable XDG_RUNTIME_DIR off standard error for the
// rest of the process: a run without a window never uses that folder, and Qt looks for it while
// it starts (to tell whether it runs in a sandbox). Every other message goes where it went.
// Call once, before the application object exists.
void quietRuntimeFolderComplaints();

} // namespace kelo
