#include "content/audio/Noise.h"

namespace content::audio {

Noise::Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

std::uint64_t Noise::NextBits() {
    // splitmix64: tiny, fast and good enough for audio and arrangement choices.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Noise::Uniform() { return static_cast<float>(NextBits() >> 40) * (1.f / 16777216.f); }

float Noise::White() { return Uniform() * 2.f - 1.f; }

int Noise::Int(int count) {
    if (count <= 0) return 0;
    return static_cast<int>((NextBits() >> 33) % static_cast<std::uint64_t>(count));
}

float Noise::Pink() {
    // Paul Kellet's economy filter: three leaky integrators of white noise.
    const float w = White();
    pink_[0] = 0.99765f * pink_[0] + w * 0.0990460f;
    pink_[1] = 0.96300f * pink_[1] + w * 0.2965164f;
    pink_[2] = 0.57000f * pink_[2] + w * 1.0526913f;
    return (pink_[0] + pink_[1] + pink_[2] + w * 0.1848f) * 0.25f;
}

} // namespace content::audio
