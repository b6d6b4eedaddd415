#pragma once

#include "app/feedback/navigation_feedback.h"

namespace kelo::testing {

// Counts the clicks and ticks asked for.
class RecordingFeedback final : public NavigationFeedback {
public:
    void click() override { ++clicks; }
    void tick() override { ++ticks; }
    int clicks = 0;
    int ticks = 0;
};

} // namespace kelo::testing
