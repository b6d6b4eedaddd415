#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

namespace kelo {

// Monotonic time and one-shot delays in one seam, so that throttles, holds and debounces can be
// tested without sleeping. UI thread only: delayed actions run on the thread of their context.
class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;

    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
    // Runs `action` once, `delay` from now, unless `context` is destroyed first.
    virtual void after(Duration delay, QObject* context, std::function<void()> action) = 0;

    // The process's real clock (steady_clock and QTimer).
    static Clock& system();
};

} // namespace kelo
