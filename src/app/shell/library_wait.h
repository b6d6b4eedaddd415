#pragma once

#include "app/common/clock.h"

#include <QObject>
#include <functional>
#include <memory>
#include <utility>

namespace kelo {

// Waits for a library reading without blocking: `checks` rounds, each pausing 0.25 s while
// `loading()` says so and passing at once otherwise, then calls `done`, whatever the status.
// Nothing runs once `context` is gone. UI thread only.
void waitForLibrary(std::function<bool()> loading, int checks, Clock& clock, QObject* context,
                    std::function<void()> done);

// The same wait, ended early by `announced`, emitted by `sender` when the reading's state changes:
// `done` runs as soon as `loading()` says no after it, not at the next quarter second, and once.
template <typename Sender, typename Signal>
void waitForLibrary(std::function<bool()> loading, int checks, Clock& clock, QObject* context,
                    std::function<void()> done, const Sender* sender, Signal announced) {
    struct Wait {
        std::function<void()> done;
        QMetaObject::Connection woken;
        void finish() {
            QObject::disconnect(woken);
            if (auto call = std::exchange(done, nullptr)) call();
        }
    };
    auto wait = std::make_shared<Wait>();
    wait->done = std::move(done);
    wait->woken = QObject::connect(sender, announced, context, [wait, loading] {
        if (!loading()) wait->finish();
    });
    waitForLibrary(std::move(loading), checks, clock, context, [wait] { wait->finish(); });
}

} // namespace kelo
