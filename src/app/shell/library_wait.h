#pragma once

#include "app/common/clock.h"

#include <QObject>
#include <functional>

namespace kelo {

// Waits for a library reading without blocking: `checks` rounds, each pausing 0.25 s while
// `loading()` says so and passing at once otherwise, then calls `done`, whatever the status.
// Nothing runs once `context` is gone. UI thread only.
void waitForLibrary(std::function<bool()> loading, int checks, Clock& clock, QObject* context,
                    std::function<void()> done);

} // namespace kelo
