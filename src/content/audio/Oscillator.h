#pragma once
#include <cmath>

#include "content/audio/SynthMath.h"

namespace content::audio {

// A phase-accumulating oscillator. Saw and square are band-limited (PolyBLEP), so bright notes stay free
// of the metallic aliasing a naive waveform has at 22 kHz; the triangle's harmonics fall fast enough as is.
class Oscillator {
public:
    enum class Wave { Sine, Saw, Square, Triangle };

    explicit Oscillator(Wave wave = Wave::Sine, int sampleRate = 44100);
    void SetWave(Wave wave) { wave_ = wave; }
    void SetFrequency(double hz);
    // Duty cycle of the square, clamped to 0.05..0.95.
    void SetPulseWidth(float width);
    // Phase in cycles (0..1).
    void SetPhase(double phase);
    double phase() const { return phase_; }
    // The next sample, -1..1. Inline: it runs once per sample per voice, the hottest call of the music.
    float Next() {
        const double t = phase_;
        const double dt = increment_;
        double v = 0.0;
        switch (wave_) {
        case Wave::Sine: v = FastSine(t); break;
        case Wave::Saw: v = 2.0 * t - 1.0 - PolyBlep(t, dt); break;
        case Wave::Square: {
            double t2 = t + 1.0 - width_;
            if (t2 >= 1.0) t2 -= 1.0;
            v = (t < width_ ? 1.0 : -1.0) + PolyBlep(t, dt) - PolyBlep(t2, dt);
            break;
        }
        case Wave::Triangle: v = 4.0 * std::abs(t - 0.5) - 1.0; break;
        }
        phase_ += dt;
        if (phase_ >= 1.0) phase_ -= 1.0;
        return static_cast<float>(v);
    }

private:
    Wave wave_;
    double sampleRate_;
    double phase_ = 0.0;
    double increment_ = 0.0;
    double width_ = 0.5;
};

} // namespace content::audio
