/*
 * Makes one connection attempt on a detached thread and publishes its result twice: as
 * `connected`, under the mutex, for callers that wait with a bound, and through the promise for
 * holders of the future. Whichever entry point needs the outcome starts the attempt first, and
 * later calls join it. A failed attempt stays failed.
 */
#include "platform/music_app/session_bus.h"

#include <QPromise>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kelo::music_app::SessionBus {

namespace {

struct Attempt {
    std::mutex mutex;
    std::condition_variable ended;
    bool started = false;
    std::optional<bool> connected;
    QPromise<bool> outcome;
    QFuture<bool> future;
};

// Never destroyed: the connecting thread may still wait on the daemon when the process ends.
Attempt& attempt() {
    static Attempt* const shared = new Attempt;
    return *shared;
}

void startOnce(Attempt& a) {
    std::lock_guard lock(a.mutex);
    if (a.started) return;
    a.started = true;
    a.outcome.start();
    // Taken under the lock before the thread starts, so ready() finds a valid future.
    a.future = a.outcome.future();
    std::thread([&a] {
        const bool connected = QDBusConnection::sessionBus().isConnected();
        {
            std::lock_guard done(a.mutex);
            a.connected = connected;
        }
        a.ended.notify_all();
        a.outcome.addResult(connected);
        a.outcome.finish();
    }).detach();
}

} // namespace

std::optional<QDBusConnection> connection(std::chrono::milliseconds limit) {
    Attempt& a = attempt();
    startOnce(a);
    std::unique_lock lock(a.mutex);
    // An attempt that has already ended passes without waiting, even with a zero limit.
    if (!a.ended.wait_for(lock, limit, [&a] { return a.connected.has_value(); }) || !*a.connected)
        return std::nullopt;
    lock.unlock();
    // Made already, so this returns at once.
    return QDBusConnection::sessionBus();
}

bool connecting() {
    Attempt& a = attempt();
    std::lock_guard lock(a.mutex);
    return a.started && !a.connected;
}

QFuture<bool> ready() {
    Attempt& a = attempt();
    startOnce(a);
    std::lock_guard lock(a.mutex);
    return a.future;
}

} // namespace kelo::music_app::SessionBus
