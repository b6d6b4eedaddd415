#pragma once

#include <vector>

namespace kelo {

// The parameters of one synthesized feedback sound.
struct SoundShape {
    double durationMs;
    double frequency; // Hz
    float gain;
};

inline constexpr int feedbackSampleRate = 44100;
inline constexpr SoundShape tickShape{5, 2600, 0.22F};
inline constexpr SoundShape clickShape{9, 1700, 0.30F};

// A decaying mix of a sine burst and seeded white noise, as mono float samples at `sampleRate`.
// The same shape always gives the same samples. Thread-safe.
std::vector<float> synthesizeSound(const SoundShape& shape, int sampleRate = feedbackSampleRate);

} // namespace kelo
