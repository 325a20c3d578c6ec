/*
 * Turns a filter type, frequency, q and gain into the five coefficients of a second-order filter,
 * worked out in double and stored as float.
 */
#include "content/audio/Biquad.h"

#include "content/audio/SynthMath.h"

#include <algorithm>
#include <cmath>

namespace content::audio {

void Biquad::Set(Type type, float frequency, float q, int sampleRate, float gainDb) {
    const double sr = sampleRate > 0 ? sampleRate : 44100;
    // Held between 10 Hz and 45% of the sample rate (19845 Hz at 44100), which keeps the angle
    // below pi and its sine above zero.
    const double f = std::clamp(static_cast<double>(frequency), 10.0, sr * 0.45);
    const double w = kTwoPi * f / sr;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * std::max(0.05, static_cast<double>(q)));
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (type) {
    case Type::LowPass:
        b0 = (1 - cw) / 2;
        b1 = 1 - cw;
        b2 = (1 - cw) / 2;
        a0 = 1 + alpha;
        a1 = -2 * cw;
        a2 = 1 - alpha;
        break;
    case Type::HighPass:
        b0 = (1 + cw) / 2;
        b1 = -(1 + cw);
        b2 = (1 + cw) / 2;
        a0 = 1 + alpha;
        a1 = -2 * cw;
        a2 = 1 - alpha;
        break;
    case Type::BandPass:
        b0 = alpha;
        b1 = 0;
        b2 = -alpha;
        a0 = 1 + alpha;
        a1 = -2 * cw;
        a2 = 1 - alpha;
        break;
    case Type::Peak: {
        // The gain at the centre is the square of this: 12 dB gives about 2 here and about 4
        // there, and 0 dB leaves the signal unchanged.
        const double a = std::pow(10.0, gainDb / 40.0);
        b0 = 1 + alpha * a;
        b1 = -2 * cw;
        b2 = 1 - alpha * a;
        a0 = 1 + alpha / a;
        a1 = -2 * cw;
        a2 = 1 - alpha / a;
        break;
    }
    }
    // Dividing by a0 makes it 1, so it need not be stored; alpha is positive, so a0 is above 1.
    b0_ = static_cast<float>(b0 / a0);
    b1_ = static_cast<float>(b1 / a0);
    b2_ = static_cast<float>(b2 / a0);
    a1_ = static_cast<float>(a1 / a0);
    a2_ = static_cast<float>(a2 / a0);
}

} // namespace content::audio
