/*
 * Runs a ring buffer as long as the echo time, feeding a damped copy back in.
 */
#include "content/audio/Delay.h"

#include <algorithm>
#include <cmath>

namespace content::audio {

Delay::Delay(float seconds, float feedback, float dampingHz, int sampleRate)
    : line_(static_cast<std::size_t>(std::max(1.f, std::round(seconds * static_cast<float>(sampleRate)))), 0.f),
      feedback_(std::clamp(feedback, 0.f, 0.95f)), damping_(dampingHz, sampleRate) {}

float Delay::Process(float x) {
    // The slot holds what was written one full lap ago, so it is read before being overwritten.
    const float out = line_[static_cast<std::size_t>(position_)];
    line_[static_cast<std::size_t>(position_)] = x + damping_.LowPass(out) * feedback_;
    if (++position_ == static_cast<int>(line_.size())) position_ = 0;
    return out;
}

} // namespace content::audio
