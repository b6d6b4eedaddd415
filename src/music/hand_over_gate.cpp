/*
 * One mutex guards the count and the flag together, so by the time close() waits, a drain is
 * either counted or will be refused; after a timed-out wait the gate stays closed until reopen().
 */
#include "music/hand_over_gate.h"

namespace kelo {

bool HandOverGate::drainStarted() {
    std::lock_guard lock(lock_);
    if (closed_) return false;
    ++drains_;
    return true;
}

void HandOverGate::drainEnded() {
    {
        std::lock_guard lock(lock_);
        --drains_;
    }
    idle_.notify_all();
}

bool HandOverGate::isOpen() const {
    std::lock_guard lock(lock_);
    return !closed_;
}

bool HandOverGate::close(std::chrono::milliseconds limit) {
    std::unique_lock lock(lock_);
    closed_ = true;
    return idle_.wait_for(lock, limit, [this] { return drains_ == 0; });
}

void HandOverGate::reopen() {
    std::lock_guard lock(lock_);
    closed_ = false;
}

} // namespace kelo
