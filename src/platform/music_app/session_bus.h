#pragma once

#include <QDBusConnection>
#include <QFuture>
#include <chrono>
#include <optional>

// The process's connection to the session bus, made without any caller waiting on the bus
// daemon longer than it allows. libdbus waits for the daemon's greeting and registration with
// no timeout, and Qt makes every later user of the bus wait behind that first connection, so a
// daemon that stops answering would hang whoever connects first. The one attempt therefore runs
// on a thread of its own; callers wait for its outcome only up to their bound. Thread-safe.
namespace kelo::music_app::SessionBus {

// The connected bus; none when the attempt failed or has not ended within `limit`. The first
// call from anywhere starts the attempt.
std::optional<QDBusConnection> connection(std::chrono::milliseconds limit);

// The attempt has started and not yet ended.
bool connecting();

// Finishes with whether the bus was connected once the attempt has ended (which may be never,
// while the daemon does not answer). The first call from anywhere starts the attempt.
QFuture<bool> ready();

} // namespace kelo::music_app::SessionBus
