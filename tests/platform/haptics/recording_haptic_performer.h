#pragma once

#include "platform/haptics/haptic_performer.h"

#include <vector>

namespace kelo::testing {

// Remembers every pattern it is asked to perform, in order.
class RecordingHapticPerformer final : public HapticPerformer {
public:
    void perform(HapticPattern pattern) override { performed.push_back(pattern); }
    std::vector<HapticPattern> performed;
};

} // namespace kelo::testing
