// The gate between playbin's streaming threads running dry and the owner's stops.
#include "music/hand_over_gate.h"

#include <gtest/gtest.h>
#include <thread>

namespace kelo {
namespace {

using namespace std::chrono_literals;

TEST(HandOverGate, RefusesDrainsOnlyWhileClosed) {
    HandOverGate gate;
    EXPECT_TRUE(gate.isOpen());
    EXPECT_TRUE(gate.close(0ms));
    EXPECT_FALSE(gate.isOpen());
    EXPECT_FALSE(gate.drainStarted());
    gate.reopen();
    EXPECT_TRUE(gate.isOpen());
    EXPECT_TRUE(gate.drainStarted());
    gate.drainEnded();
    EXPECT_TRUE(gate.close(0ms));
}

TEST(HandOverGate, CloseWaitsForEveryOverlappingDrain) {
    HandOverGate gate;
    ASSERT_TRUE(gate.drainStarted());
    ASSERT_TRUE(gate.drainStarted()); // the next file ran dry while its own hand-over was set up
    gate.drainEnded();
    EXPECT_FALSE(gate.close(50ms)) << "one drain is still under way";
    std::thread streaming([&] { gate.drainEnded(); });
    EXPECT_TRUE(gate.close(60s));
    streaming.join();
}

} // namespace
} // namespace kelo
