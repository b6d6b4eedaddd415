/*
 * Answers navigation with a sound and a haptic tap: click and tick share playSound, which fills
 * one lasting buffer per sound, and each checks the haptics setting separately, so a muted sound
 * does not stop the tap.
 */
#include "app/feedback/feedback.h"

#include "app/feedback/audio_sink_output.h"
#include "app/feedback/sound_synthesis.h"
#include "app/settings/app_settings.h"
#include "platform/haptics/haptic_performer.h"

namespace kelo {

Feedback::Feedback(AppSettings& settings, SoundOutput& output, HapticPerformer& haptics)
    : settings_(settings), output_(output), haptics_(haptics) {}

Feedback& Feedback::shared() {
    // Declared before the feedback that refers to it, so that it is also destroyed after it.
    static AudioSinkOutput output;
    static Feedback feedback(AppSettings::shared(), output, HapticPerformer::defaultPerformer());
    return feedback;
}

void Feedback::click() {
    playSound(clickBuffer_, clickShape);
    if (settings_.haptics()) haptics_.perform(HapticPattern::levelChange);
}

void Feedback::tick() {
    playSound(tickBuffer_, tickShape);
    if (settings_.haptics()) haptics_.perform(HapticPattern::alignment);
}

void Feedback::playSound(std::optional<std::vector<float>>& buffer, const SoundShape& shape) {
    if (!buffer) buffer = synthesizeSound(shape);
    if (quiet_ || !settings_.clickSound()) return;
    output_.play(*buffer);
}

} // namespace kelo
