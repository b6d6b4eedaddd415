#pragma once

#include "app/feedback/navigation_feedback.h"
#include "app/feedback/sound_output.h"

#include <optional>
#include <vector>

namespace kelo {

class AppSettings;
class HapticPerformer;
struct SoundShape;

// Click and tick: a synthesized sound when the clickSound setting is on, and a haptic tap when
// the haptics setting is on, each independently. The sounds are made on first use and kept.
// UI thread only.
class Feedback final : public NavigationFeedback {
public:
    // `settings`, `output` and `haptics` must outlive this object.
    Feedback(AppSettings& settings, SoundOutput& output, HapticPerformer& haptics);

    // The process's instance on the shared settings, the default audio output and the default
    // haptic performer, made on first use.
    static Feedback& shared();

    // The click sound, then the level-change tap.
    void click() override;
    // The tick sound, then the alignment tap.
    void tick() override;
    // Plays no sound from now on, whatever the settings say, and never opens the sound output:
    // for runs without a window, which step through screens to draw or test them.
    void keepQuiet() { quiet_ = true; }

private:
    void playSound(std::optional<std::vector<float>>& buffer, const SoundShape& shape);

    AppSettings& settings_;
    SoundOutput& output_;
    HapticPerformer& haptics_;
    std::optional<std::vector<float>> tickBuffer_;
    std::optional<std::vector<float>> clickBuffer_;
    bool quiet_ = false;
};

} // namespace kelo
