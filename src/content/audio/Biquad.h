#pragma once

namespace content::audio {

// Second-order filter (RBJ cookbook coefficients, transposed direct form II). Re-setting it keeps its state,
// so a swept cutoff does not click.
class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass, Peak };

    Biquad() = default;
    Biquad(Type type, float frequency, float q, int sampleRate, float gainDb = 0.f) {
        Set(type, frequency, q, sampleRate, gainDb);
    }
    // `frequency` is clamped below Nyquist; `gainDb` is used by Peak only. BandPass has 0 dB at its centre.
    void Set(Type type, float frequency, float q, int sampleRate, float gainDb = 0.f);
    float Process(float x) {
        const float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }
    void Reset() { z1_ = z2_ = 0.f; }

private:
    float b0_ = 1.f, b1_ = 0.f, b2_ = 0.f, a1_ = 0.f, a2_ = 0.f;
    float z1_ = 0.f, z2_ = 0.f;
};

} // namespace content::audio
