#pragma once
#include <cmath>

// Small helpers shared by the synthesis code: unit conversions and memoryless shapers.
namespace content::audio {

inline constexpr double kTwoPi = 6.283185307179586;

inline float DbToGain(float db) { return std::pow(10.f, db / 20.f); }
inline float GainToDb(float gain) { return 20.f * std::log10(gain > 1e-9f ? gain : 1e-9f); }
inline double MidiToHz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

// tanh-like saturation that reaches exactly ±1 at |x| = 3 and stays there: smooth, cheap, never overshoots.
inline float SoftClip(float x) {
    if (x >= 3.f) return 1.f;
    if (x <= -3.f) return -1.f;
    const float x2 = x * x;
    return x * (27.f + x2) / (27.f + 9.f * x2);
}

// Overdrive by `amount` (1 = gentle, 4+ = crunchy) with the output level kept near the input's.
inline float Drive(float x, float amount) {
    if (amount <= 1e-3f) return x;
    return SoftClip(x * (1.f + amount)) / SoftClip(1.f + amount);
}

// sin(2π·phase) for phase in [0, 1): a parabola refined once, within 0.1 % of the true sine (its
// distortion sits 60 dB down), several times cheaper than std::sin.
inline double FastSine(double phase) {
    const double u = phase < 0.5 ? 2.0 * phase : 2.0 * phase - 2.0; // -1..1, sin(pi u)
    const double y = 4.0 * u * (1.0 - std::abs(u));
    return 0.225 * (y * std::abs(y) - y) + y;
}

// The band-limiting correction for a unit step at phase 0 of an oscillator advancing `dt` per sample:
// subtracting it from a naive saw (or adding at each edge of a square) removes most aliasing.
inline double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace content::audio
