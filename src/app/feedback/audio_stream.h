#pragma once

#include <vector>

namespace kelo {

// An open stream to one audio output, taking mono float samples at 44100 Hz. UI thread only.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    // Plays `samples` from their start, cutting off what is playing; false when the output failed.
    virtual bool play(const std::vector<float>& samples) = 0;
};

} // namespace kelo
