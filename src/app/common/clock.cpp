/*
 * Implements the clock on steady_clock and QTimer, as one instance for the whole process.
 */
#include "app/common/clock.h"

#include <QTimer>

namespace kelo {
namespace {

class SystemClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    void after(Duration delay, QObject* context, std::function<void()> action) override {
        // Rounds up, so 1.2 ms becomes 2 ms and the conversion never shortens a delay.
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(delay);
        QTimer::singleShot(ms, context, std::move(action));
    }
};

} // namespace

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

} // namespace kelo
