/*
 * Renders each drum once, at construction, into its own mono sample by adding layers onto a silent
 * buffer. Pitched layers come from a sine whose frequency falls, and noisy ones from filtered
 * noise, both under an exponential decay. One noise generator runs through the whole constructor,
 * so adding, removing or reordering a noise layer changes the noise drawn by the pieces after it.
 */
#include "content/audio/DrumKit.h"

#include "content/audio/Biquad.h"
#include "content/audio/Noise.h"
#include "content/audio/SynthMath.h"

#include <algorithm>
#include <cmath>

namespace content::audio {

namespace {

// The length truncates to whole samples. Callers ask for more than the decay time so the cut-off
// tail is quiet: 1.6 decays leaves exp(-7.36), about -64 dB.
std::vector<float> Blank(double seconds, int sr) {
    return std::vector<float>(static_cast<std::size_t>(seconds * sr), 0.f);
}

// Exponential fall to -40 dB after `decay` seconds.
float Fall(double t, double decay) { return static_cast<float>(std::exp(-4.6 * t / decay)); }

// A falling-pitch sine: the body of a kick or a tom.
void Thump(std::vector<float>& out, int sr, double hz, double sweep, double sweepTime, double decay, float amp) {
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        // Phase is accumulated because the frequency changes per sample; computing it as frequency
        // times t would bend the sweep. With hz 50, sweep 3 and sweepTime 0.03, pitch starts at
        // 150 Hz, is near 87 Hz after 30 ms and settles towards 50.
        phase += kTwoPi * hz * (1.0 + (sweep - 1.0) * std::exp(-t / sweepTime)) / sr;
        // A 0.25 ms ramp from zero softens the onset.
        const float attack = static_cast<float>(std::min(1.0, t * 4000.0));
        out[i] += amp * attack * Fall(t, decay) * static_cast<float>(std::sin(phase));
    }
}

// Filtered noise with an exponential fall.
void Hiss(std::vector<float>& out, int sr, Noise& noise, Biquad filter, double decay, float amp, double delay = 0.0) {
    // Samples before the delay stay untouched, and a delay beyond the buffer adds nothing. The
    // filter is a copy, so its state ends with this layer.
    const auto first = static_cast<std::size_t>(delay * sr);
    for (std::size_t i = first; i < out.size(); ++i) {
        const double t = static_cast<double>(i - first) / sr;
        const float attack = static_cast<float>(std::min(1.0, t * 8000.0));
        out[i] += amp * attack * Fall(t, decay) * filter.Process(noise.White());
    }
}

} // namespace

DrumKit::DrumKit(const DrumTuning& d, int sr, std::uint64_t seed) {
    Noise noise(seed);
    auto& kick = samples_[static_cast<std::size_t>(Piece::Kick)];
    kick = Blank(d.kickDecay * 1.6, sr);
    Thump(kick, sr, d.kickHz, d.kickSweep, 0.03, d.kickDecay, 1.f);
    Hiss(kick, sr, noise, Biquad(Biquad::Type::BandPass, 3000.f, 0.8f, sr), 0.008, d.kickClick);
    // Shaped after both layers are summed, so click and body share the same curve.
    for (float& s : kick) s = SoftClip(s * 1.3f);

    auto& snare = samples_[static_cast<std::size_t>(Piece::Snare)];
    snare = Blank(d.snareDecay * 2.0, sr);
    Thump(snare, sr, d.snareHz, 1.6, 0.015, d.snareDecay * 0.5, 0.55f);
    Thump(snare, sr, d.snareHz * 1.52, 1.3, 0.01, d.snareDecay * 0.3, 0.2f);
    Hiss(snare, sr, noise, Biquad(Biquad::Type::HighPass, 1800.f, 0.7f, sr), d.snareDecay, d.snareNoise);
    Biquad snareTop(Biquad::Type::LowPass, 8000.f, 0.7f, sr);
    for (float& s : snare) s = snareTop.Process(s);

    // Claps are a few quick bursts of band-passed noise, the hands not quite together.
    auto& clap = samples_[static_cast<std::size_t>(Piece::Clap)];
    clap = Blank(0.3, sr);
    // Bursts start at 0, 10 and 20 ms; the longer tail follows at 30 ms.
    for (int k = 0; k < 3; ++k)
        Hiss(clap, sr, noise, Biquad(Biquad::Type::BandPass, 1300.f, 1.5f, sr), 0.012, 0.6f, 0.01 * k);
    Hiss(clap, sr, noise, Biquad(Biquad::Type::BandPass, 1200.f, 1.2f, sr), 0.16, 0.6f, 0.03);

    auto& hat = samples_[static_cast<std::size_t>(Piece::Hat)];
    hat = Blank(d.hatDecay * 2.5, sr);
    Hiss(hat, sr, noise, Biquad(Biquad::Type::HighPass, d.hatHz, 0.9f, sr), d.hatDecay, 0.32f);

    auto& open = samples_[static_cast<std::size_t>(Piece::OpenHat)];
    open = Blank(d.openDecay * 2.0, sr);
    Hiss(open, sr, noise, Biquad(Biquad::Type::HighPass, d.hatHz * 0.9f, 0.8f, sr), d.openDecay, 0.3f);

    auto& crash = samples_[static_cast<std::size_t>(Piece::Crash)];
    crash = Blank(2.2, sr);
    Hiss(crash, sr, noise, Biquad(Biquad::Type::HighPass, 4000.f, 0.6f, sr), 1.6, 0.3f);
    Hiss(crash, sr, noise, Biquad(Biquad::Type::BandPass, 6500.f, 1.f, sr), 0.5, 0.2f);

    auto& tom = samples_[static_cast<std::size_t>(Piece::Tom)];
    tom = Blank(0.45, sr);
    // Follows the kick's tuning: 50 Hz gives a tom settling at 120 Hz from 180.
    Thump(tom, sr, d.kickHz * 2.4, 1.5, 0.04, 0.3, 0.8f);
    Hiss(tom, sr, noise, Biquad(Biquad::Type::BandPass, 900.f, 1.f, sr), 0.03, 0.15f);

    auto& shaker = samples_[static_cast<std::size_t>(Piece::Shaker)];
    shaker = Blank(0.08, sr);
    Hiss(shaker, sr, noise, Biquad(Biquad::Type::BandPass, 6000.f, 1.2f, sr), 0.04, 0.45f, 0.004);
}

} // namespace content::audio
