#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace kelo {

// Keeps playbin's gapless hand-overs and its state changes to NULL apart. playbin sets up the
// next file on the streaming thread whose source ran dry, inside its handler of that source's
// "drained" signal, and a state change to NULL meanwhile deadlocks inside playbin. A short file
// can run dry while the hand-over to it is still being set up, so drains overlap and are
// counted. Thread-safe: drains report from streaming threads, the pipeline's owner closes.
class HandOverGate {
public:
    // The two ends of one "drained" emission, on its streaming thread. A drain that starts while
    // the gate is closed is refused (false): it must not reach playbin's handler, and has no end.
    bool drainStarted();
    void drainEnded();
    // Whether a drain may queue the next file now.
    bool isOpen() const;
    // Refuses new drains and hand-overs, then waits up to `limit` until no drain is under way;
    // false when one still was.
    bool close(std::chrono::milliseconds limit);
    // Once no streaming thread is left: hand-overs may come again.
    void reopen();

private:
    mutable std::mutex lock_;
    std::condition_variable idle_;
    int drains_ = 0;
    bool closed_ = false;
};

} // namespace kelo
