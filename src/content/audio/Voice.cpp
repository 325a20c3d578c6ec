#include "content/audio/Voice.h"

#include "content/audio/Biquad.h"
#include "content/audio/Envelope.h"
#include "content/audio/Noise.h"
#include "content/audio/SynthMath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace content::audio {

void Voice::Render(const Patch& patch, double hz, std::int64_t start, int heldSamples, float velocity, SoundBuffer& out,
                   std::uint64_t seed) {
    const int sr = out.sampleRate();
    Oscillator one(patch.wave, sr), two(patch.wave2, sr), sub(Oscillator::Wave::Sine, sr),
        vibrato(Oscillator::Wave::Sine, sr);
    one.SetPulseWidth(patch.pulseWidth);
    two.SetPulseWidth(patch.pulseWidth);
    if (seed != 0) {
        Noise phases(seed);
        one.SetPhase(phases.Uniform());
        two.SetPhase(phases.Uniform());
    }
    const double hz2 = hz * std::exp2((patch.interval2 + patch.detune / 100.0) / 12.0);
    one.SetFrequency(hz);
    two.SetFrequency(hz2);
    sub.SetFrequency(hz * 0.5);
    const bool wobbles = patch.vibratoCents > 0.f && patch.vibratoHz > 0.f;

    Envelope amp(patch.attack, patch.decay, patch.sustain, patch.release, sr);
    amp.NoteOn();
    const int total = amp.TotalSamples(heldSamples);
    const float keyed = patch.cutoff * static_cast<float>(std::pow(hz / 261.63, patch.keyTrack));
    const double filterFall = std::exp(-4.6 / std::max(1.0, static_cast<double>(patch.filterDecay) * sr));
    double filterEnv = 1.0;
    Biquad filter;
    const float driveNorm = patch.drive > 0.f ? 1.f : 0.f;
    // Re-tuning the filter costs a sin and a cos; every 32 samples is smooth enough for any sweep here.
    constexpr int kControlRate = 32;
    // The vibrato is read once per control step, so it runs that much faster per read.
    vibrato.SetFrequency(patch.vibratoHz * kControlRate);
    // Written straight into the buffer, wrapping on a loop and stopping at the end of a one-shot.
    std::vector<float>& dst = out.samples();
    const auto size = static_cast<std::int64_t>(dst.size());
    if (size == 0) return;
    std::int64_t at = start;
    if (out.loop()) at = ((at % size) + size) % size;
    const float level = velocity * patch.gain;
    for (int i = 0; i < total; ++i, ++at) {
        if (at >= size) {
            if (!out.loop()) break;
            at = 0;
        }
        if (i == heldSamples) amp.NoteOff();
        if (i % kControlRate == 0) {
            const float opening = patch.envCutoff * static_cast<float>(filterEnv) * velocity;
            filter.Set(Biquad::Type::LowPass, keyed * std::exp2(opening), patch.q, sr);
            if (wobbles) {
                // Vibrato fades in over the first 0.3 s, as a player would add it.
                const double depth = patch.vibratoCents / 1200.0 * std::min(1.0, i / (0.3 * sr));
                const double bend = std::exp2(depth * vibrato.Next());
                one.SetFrequency(hz * bend);
                two.SetFrequency(hz2 * bend);
            }
        }
        filterEnv *= filterFall;
        float x = one.Next();
        if (patch.level2 > 0.f) x += two.Next() * patch.level2;
        if (patch.sub > 0.f) x += sub.Next() * patch.sub;
        x = filter.Process(x);
        if (driveNorm > 0.f) x = Drive(x, patch.drive);
        const float env = amp.Next();
        if (at >= 0) dst[static_cast<std::size_t>(at)] += x * env * level;
        if (amp.Finished() && i > heldSamples) break;
    }
}

} // namespace content::audio
