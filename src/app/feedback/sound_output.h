#pragma once

#include <vector>

namespace kelo {

// Where feedback sounds go: mono float samples at 44100 Hz, each sound cutting off the one
// still playing. UI thread only.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Plays `samples` from their start at once; false when there is no output to play them on.
    virtual bool play(const std::vector<float>& samples) = 0;
};

} // namespace kelo
