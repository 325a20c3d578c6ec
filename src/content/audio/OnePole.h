#pragma once

namespace content::audio {

// First-order smoothing filter: the low-pass output, or what is left above it (a gentle high-pass, also
// used to take the DC offset out of asymmetric waveforms).
class OnePole {
public:
    OnePole() = default;
    OnePole(float cutoff, int sampleRate) { SetCutoff(cutoff, sampleRate); }
    void SetCutoff(float cutoff, int sampleRate);
    float LowPass(float x) {
        state_ += coef_ * (x - state_);
        return state_;
    }
    float HighPass(float x) { return x - LowPass(x); }

private:
    float coef_ = 1.f;
    float state_ = 0.f;
};

} // namespace content::audio
