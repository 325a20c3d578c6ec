#pragma once
#include <vector>

#include "content/audio/OnePole.h"

namespace content::audio {

// Feedback echo. Each repeat is darker than the one before (a low-pass in the loop), like tape or a room.
class Delay {
public:
    // `feedback` is clamped to 0..0.95 so the echoes always die out.
    Delay(float seconds, float feedback, float dampingHz, int sampleRate);
    // Returns the echoes only (no dry signal).
    float Process(float x);

private:
    std::vector<float> line_;
    int position_ = 0;
    float feedback_;
    OnePole damping_;
};

} // namespace content::audio
