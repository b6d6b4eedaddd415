/*
 * Computes a short percussive sound sample by sample, a sine plus pseudo-random noise under an
 * exponential decay.
 */
#include "app/feedback/sound_synthesis.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace kelo {

std::vector<float> synthesizeSound(const SoundShape& shape, int sampleRate) {
    const double rate = sampleRate;
    // The fraction is cut off: 5 ms at 44100 Hz is 220.5, so 220 frames.
    const auto frames = static_cast<std::size_t>(rate * shape.durationMs / 1000.0);
    const double tau = 0.28 * shape.durationMs / 1000.0; // seconds
    std::uint32_t state = 12345;
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const auto envelope = static_cast<float>(std::exp(-t / tau));
        state = state * 1664525U + 1013904223U; // wraps modulo 2^32
        // The top 24 bits fit a float exactly, so u stays below 1 and noise runs from -1 to just
        // under 1.
        const float u = static_cast<float>(state >> 8) / 16777216.0F;
        const float noise = u + u - 1.0F;
        const auto tone =
            static_cast<float>(std::sin(2.0 * std::numbers::pi * shape.frequency * t));
        samples[i] = ((tone * 0.8F) + (noise * 0.35F)) * envelope * shape.gain;
    }
    return samples;
}

} // namespace kelo
