/*
 * Turns a cutoff in hertz into a per-sample smoothing coefficient.
 */
#include "content/audio/OnePole.h"

#include "content/audio/SynthMath.h"

#include <algorithm>
#include <cmath>

namespace content::audio {

void OnePole::SetCutoff(float cutoff, int sampleRate) {
    const double sr = sampleRate > 0 ? sampleRate : 44100;
    // At 22050 Hz the cutoff is held within 1..10804.5 Hz.
    coef_ = static_cast<float>(1.0 - std::exp(-kTwoPi * std::clamp(static_cast<double>(cutoff), 1.0, sr * 0.49) / sr));
}

} // namespace content::audio
