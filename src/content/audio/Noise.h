#pragma once
#include <cstdint>

namespace content::audio {

// Seeded noise and random choices for sound generation. Kept apart from the game's global generator so a
// sound is the same whatever the game drew before it, and the same on every run.
class Noise {
public:
    explicit Noise(std::uint64_t seed = 1);
    std::uint64_t NextBits();
    // [0, 1).
    float Uniform();
    // [-1, 1): white noise.
    float White();
    // [min, max).
    float Range(float min, float max) { return min + (max - min) * Uniform(); }
    // [0, count); 0 when count <= 0.
    int Int(int count);
    // Roughly -1..1 with a -3 dB/octave slope: softer than white for rumble and wind.
    float Pink();

private:
    std::uint64_t state_;
    float pink_[3] = {0.f, 0.f, 0.f};
};

} // namespace content::audio
