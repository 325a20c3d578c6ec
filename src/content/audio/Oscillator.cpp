#include "content/audio/Oscillator.h"

#include <algorithm>
#include <cmath>

namespace content::audio {

Oscillator::Oscillator(Wave wave, int sampleRate) : wave_(wave), sampleRate_(sampleRate > 0 ? sampleRate : 44100) {}

void Oscillator::SetFrequency(double hz) {
    // Above Nyquist the BLEP correction no longer helps; such a note is silent rather than folded back.
    increment_ = std::clamp(hz / sampleRate_, 0.0, 0.5);
}

void Oscillator::SetPulseWidth(float width) { width_ = std::clamp(static_cast<double>(width), 0.05, 0.95); }

void Oscillator::SetPhase(double phase) { phase_ = phase - std::floor(phase); }

} // namespace content::audio
