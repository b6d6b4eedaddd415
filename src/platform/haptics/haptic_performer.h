#pragma once

namespace kelo {

// The two tap patterns of the device: a screen pushed or popped, a pivot snapped into place.
enum class HapticPattern { levelChange, alignment };

// Performs haptic taps on the pointing device. No Linux desktop offers trackpad haptics, so the
// process default does nothing; tests substitute a recording double. UI thread only.
class HapticPerformer {
public:
    virtual ~HapticPerformer() = default;
    // Performs `pattern` now rather than at the next screen update.
    virtual void perform(HapticPattern pattern) = 0;

    // The process's performer.
    static HapticPerformer& defaultPerformer();
};

// A performer that performs nothing. Thread-safe.
class SilentHapticPerformer final : public HapticPerformer {
public:
    void perform(HapticPattern) override {}
};

} // namespace kelo
