/*
 * Counts the rounds down by rescheduling itself on the clock, which leaves the thread free between
 * checks.
 */
#include "app/shell/library_wait.h"

#include <chrono>

namespace kelo {

void waitForLibrary(std::function<bool()> loading, int checks, Clock& clock, QObject* context,
                    std::function<void()> done) {
    // Idle rounds take no time: with 3 checks and loading over after one pause, the other two are
    // used up here.
    while (checks > 0 && !loading())
        --checks;
    if (checks == 0) {
        done();
        return;
    }
    clock.after(std::chrono::milliseconds(250), context,
                [loading = std::move(loading), checks, &clock, context, done = std::move(done)] {
                    waitForLibrary(loading, checks - 1, clock, context, done);
                });
}

} // namespace kelo
