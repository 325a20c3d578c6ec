/*
 * Builds short sound effects sample by sample. Mode and NoiseBurst add decaying sines and filtered
 * noise to a buffer; a recipe stacks them or runs its own oscillator loop. Filters and saturation
 * then run over the whole buffer, some one-shots get a fade, and Master comes last because the
 * earlier steps change the peak. Skid and Police have no fade, which would dip at each repeat:
 * they rely on CloseLoop and on the warm-up pass in SoundBuffer::Process. Noise generators have
 * fixed seeds, so the order of draws is part of the sound.
 */
#include "content/audio/SoundRecipes.h"

#include "content/audio/Biquad.h"
#include "content/audio/Delay.h"
#include "content/audio/Envelope.h"
#include "content/audio/Noise.h"
#include "content/audio/OnePole.h"
#include "content/audio/Oscillator.h"
#include "content/audio/Reverb.h"
#include "content/audio/SynthMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace content::audio {

namespace {

constexpr int kSr = SoundRecipes::kSampleRate;

std::int64_t At(double seconds) { return static_cast<std::int64_t>(std::lround(seconds * kSr)); }

// A damped sine: one vibrating mode of a struck object (bell partial, panel ring, glass tinkle).
void Mode(SoundBuffer& out, double start, double hz, float amp, double decay, double phase = 0.0) {
    // Partials from 19845 Hz up are left out: past half the sample rate (22050 Hz) a sine folds
    // back as a false lower tone.
    if (hz >= kSr * 0.45) return;
    const std::int64_t first = At(start);
    const auto n = static_cast<std::int64_t>(decay * 2.0 * kSr); // -80 dB
    // 4.6 is about ln 100, so the level is down to 1/100 (-40 dB) after `decay` seconds and to
    // 1/10000 when the loop stops at twice that.
    const double k = -4.6 / (decay * kSr);
    const double w = kTwoPi * hz / kSr;
    // A half-millisecond attack keeps the onset from ticking.
    for (std::int64_t i = 0; i < n; ++i) {
        const double ramp = std::min(1.0, static_cast<double>(i) / 24.0);
        out.Add(first + i, static_cast<float>(amp * ramp * std::exp(k * i) * std::sin(w * i + phase)));
    }
}

// Filtered noise with an attack-decay envelope, added from `start`.
void NoiseBurst(SoundBuffer& out, Noise& noise, double start, double attack, double decay, float amp, Biquad filter) {
    // Sustain is zero, so the burst dies by itself and needs no NoteOff. The filter arrives by
    // value and the envelope is new, so bursts share nothing but the noise generator.
    Envelope env(static_cast<float>(attack), static_cast<float>(decay), 0.f, 0.01f, kSr);
    env.NoteOn();
    const std::int64_t first = At(start);
    const auto n = static_cast<std::int64_t>((attack + decay * 2.0) * kSr);
    for (std::int64_t i = 0; i < n; ++i) out.Add(first + i, filter.Process(noise.White()) * env.Next() * amp);
}

// Scales a frequency curve so it completes a whole number of cycles over the loop: the oscillator then
// ends exactly where it started.
void CloseLoop(std::vector<double>& hz) {
    // The sum of f / kSr is the number of cycles in one pass. A curve worth 10.4 cycles is scaled
    // by 10 / 10.4; one worth 0.3 is raised to 1, as rounding to 0 would silence it.
    double cycles = 0.0;
    for (double f : hz) cycles += f / kSr;
    if (cycles <= 0.0) return;
    const double scale = std::max(1.0, std::round(cycles)) / cycles;
    for (double& f : hz) f *= scale;
}

// Two-tone horn: two reedy oscillators a third apart, through the horn's throat resonance.
SoundBuffer HornOf(double low, double high, double seconds, float brightness, float nasal, std::uint64_t seed) {
    SoundBuffer out = SoundBuffer::Seconds(kSr, seconds);
    Oscillator a(Oscillator::Wave::Square, kSr), b(Oscillator::Wave::Saw, kSr);
    a.SetPulseWidth(0.42f);
    Oscillator wobble(Oscillator::Wave::Sine, kSr);
    wobble.SetFrequency(5.5);
    Biquad throat(Biquad::Type::Peak, nasal, 2.f, kSr, 9.f);
    Biquad tone(Biquad::Type::LowPass, brightness, 0.8f, kSr);
    Biquad tone2(Biquad::Type::LowPass, brightness * 1.3f, 0.7f, kSr);
    OnePole dc(60.f, kSr);
    Envelope env(0.012f, 0.2f, 0.85f, 0.08f, kSr);
    env.NoteOn();
    Noise noise(seed);
    // The last 0.16 s is kept for the release, set to 0.08 s. `seconds` must be above 0.16 because
    // the subtraction is unsigned; 0.7 s gives 30870 - 7056 = 23814 held samples.
    const std::size_t held = out.size() - static_cast<std::size_t>(0.16 * kSr);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i == held) env.NoteOff();
        const double w = 1.0 + 0.002 * wobble.Next();
        a.SetFrequency(low * w);
        b.SetFrequency(high * w);
        float x = 0.55f * a.Next() + 0.45f * b.Next() + 0.02f * noise.White();
        // Saturation comes before the two low-passes so that they also soften the harmonics it
        // adds.
        x = Drive(throat.Process(x) * 0.6f, 1.5f);
        out[i] = dc.HighPass(tone2.Process(tone.Process(x))) * env.Next();
    }
    out.Master(-1.f);
    return out;
}

} // namespace

SoundBuffer SoundRecipes::Horn() { return HornOf(415.3, 523.3, 0.7, 3800.f, 1900.f, 21); }

SoundBuffer SoundRecipes::TrafficHorn() { return HornOf(311.1, 349.2, 0.55, 1300.f, 900.f, 22); }

SoundBuffer SoundRecipes::Crash(int variant) {
    variant = std::clamp(variant, 0, 2);
    struct Recipe {
        double seconds;
        double thumpHz; // body thud
        float thump;
        double metalHz; // lowest panel mode
        float metal;
        double metalDecay;
        float crunch; // grinding noise
        double crunchLength;
        int glassPieces;
        float glass;
        int debrisPieces;
        float debris;
        std::uint64_t seed;
    };
    // One row per variant. The variants run the same layers below and differ only in these
    // numbers, so a new row also needs the clamp above raised.
    static const Recipe kRecipes[3] = {
        {1.7, 70.0, 1.0f, 180.0, 0.5f, 0.55, 0.5f, 0.25, 26, 0.35f, 6, 0.3f, 31},
        {1.6, 55.0, 0.8f, 140.0, 0.45f, 0.35, 0.9f, 0.6, 8, 0.2f, 10, 0.35f, 32},
        {1.5, 90.0, 0.9f, 260.0, 0.65f, 0.8, 0.35f, 0.15, 12, 0.25f, 22, 0.45f, 33},
    };
    const Recipe& r = kRecipes[variant];
    SoundBuffer out = SoundBuffer::Seconds(kSr, r.seconds);
    Noise noise(r.seed);

    // The thud: a sine falling in pitch, plus a dark noise blast.
    {
        // The phase is summed step by step because the pitch moves; multiplying the current pitch
        // by the elapsed time would give the wrong frequency.
        double phase = 0.0;
        const auto n = static_cast<std::int64_t>(0.4 * kSr);
        for (std::int64_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kSr;
            // Variant 0 starts at 70 * 1.45 = 101.5 Hz and settles towards 70 * 0.55 = 38.5 Hz.
            const double hz = r.thumpHz * (0.55 + 0.9 * std::exp(-t * 25.0));
            phase += kTwoPi * hz / kSr;
            out.Add(i, static_cast<float>(r.thump * std::exp(-t * 11.0) * std::sin(phase) * std::min(1.0, t * 2000.0)));
        }
        // First draw from the generator that the later layers share: an extra draw here would
        // change the sound of those that follow.
        NoiseBurst(out, noise, 0.0, 0.002, 0.18, r.thump * 0.7f, Biquad(Biquad::Type::LowPass, 600.f, 0.8f, kSr));
    }
    // Bent metal: inharmonic panel modes, slightly different each variant.
    {
        static const double kRatios[7] = {1.0, 1.58, 2.31, 2.87, 3.93, 5.12, 6.7};
        for (int m = 0; m < 7; ++m) {
            const double hz = r.metalHz * kRatios[m] * (1.0 + 0.04 * noise.White());
            // Higher modes are weaker and shorter: in variant 0 the seventh gets 0.5 / 3.7 = 0.135
            // of amplitude and a decay of 0.55 / 2.5 = 0.22 s.
            const float amp = r.metal / (1.f + 0.45f * m);
            Mode(out, 0.003 * m, hz, amp, r.metalDecay / (1.0 + 0.25 * m), noise.Uniform() * kTwoPi);
        }
        NoiseBurst(out, noise, 0.0, 0.001, 0.06, r.metal * 0.8f, Biquad(Biquad::Type::BandPass, 3000.f, 0.9f, kSr));
    }
    // Crunch: band-passed noise chopped into grains, like sheet metal folding.
    {
        Biquad band(Biquad::Type::BandPass, 1400.f, 0.7f, kSr);
        Biquad band2(Biquad::Type::BandPass, 4200.f, 1.2f, kSr);
        const auto n = At(r.crunchLength + 0.15);
        float grain = 0.f;
        for (std::int64_t i = 0; i < n; ++i) {
            // A new level every 220 samples makes grains of about 5 ms. Multiplying two draws
            // favours quiet grains with an occasional loud one.
            if (i % 220 == 0) grain = noise.Uniform() * noise.Uniform();
            const double t = static_cast<double>(i) / kSr;
            const double env = std::min(1.0, t * 300.0) * std::exp(-3.0 * t / r.crunchLength);
            // Drawn once and kept, so that both bands filter the same noise.
            const float w = noise.White();
            out.Add(At(0.01) + i,
                    static_cast<float>(env) * grain * r.crunch * (band.Process(w) + 0.5f * band2.Process(w)));
        }
    }
    // Glass: many small, high, short modes, thinning out as the pieces settle.
    for (int g = 0; g < r.glassPieces; ++g) {
        // The power above 1 crowds the pieces towards the impact: a draw of 0.5 lands at 0.28 s
        // instead of 0.47 s.
        const double start = 0.02 + 0.9 * std::pow(noise.Uniform(), 1.8f);
        const float amp = r.glass * (0.4f + 0.6f * noise.Uniform()) * static_cast<float>(1.0 - start * 0.6);
        const double hz = 2600.0 + 5200.0 * noise.Uniform();
        Mode(out, start, hz, amp, 0.04 + 0.08 * noise.Uniform(), noise.Uniform() * kTwoPi);
        Mode(out, start, hz * 1.47, amp * 0.5f, 0.03, noise.Uniform() * kTwoPi);
        NoiseBurst(out, noise, start, 0.0005, 0.008, amp * 0.6f, Biquad(Biquad::Type::HighPass, 5000.f, 0.7f, kSr));
    }
    // Debris: bits bouncing and rattling on the road.
    for (int d = 0; d < r.debrisPieces; ++d) {
        // The latest start is 1.08 s, still ahead of the closing fade, which begins at 1.2 s in
        // the shortest variant.
        const double start = 0.08 + 1.0 * std::pow(noise.Uniform(), 1.4f);
        const float amp = r.debris * (0.3f + 0.7f * noise.Uniform()) * static_cast<float>(1.0 - start * 0.7);
        Mode(out, start, 350.0 + 900.0 * noise.Uniform(), amp, 0.03 + 0.05 * noise.Uniform());
        NoiseBurst(out, noise, start, 0.0005, 0.015, amp * 0.7f,
                   Biquad(Biquad::Type::BandPass, 1500.f + 2500.f * noise.Uniform(), 1.5f, kSr));
    }

    Reverb room(0.25f, 0.5f, kSr);
    out.Process([&](float x) { return x + 0.18f * room.Process(x); });
    OnePole dc(30.f, kSr);
    // The high-pass goes first, since an offset would push the saturation to one side.
    out.Process([&](float x) { return Drive(dc.HighPass(x), 0.8f); });
    out.FadeOut(0.3);
    out.Master(-1.f);
    return out;
}

SoundBuffer SoundRecipes::Skid() {
    // Rubber squeal is a narrow, wavering band of tone over broadband hiss. The noise is drawn once and
    // the filters run round the loop, so the end flows into the start.
    SoundBuffer out = SoundBuffer::Seconds(kSr, 1.5, true);
    const std::size_t n = out.size();
    Noise noise(41);
    SoundBuffer hiss(kSr, n, true);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = noise.White();
        hiss[i] = noise.White();
    }
    // A slow, loop-periodic wobble of the squeal's pitch and level (whole cycles per loop).
    std::vector<double> hz(n);
    std::vector<float> level(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Sines at whole multiples of p (2, 3, 5 and 7) end the buffer where they began; a
        // fractional multiple would leave a step at the join.
        const double p = kTwoPi * static_cast<double>(i) / static_cast<double>(n);
        hz[i] = 1150.0 * (1.0 + 0.035 * std::sin(3.0 * p) + 0.015 * std::sin(7.0 * p + 1.0));
        level[i] = static_cast<float>(0.75 + 0.25 * std::sin(2.0 * p + 0.5) * std::sin(5.0 * p));
    }
    CloseLoop(hz);
    Oscillator squeal(Oscillator::Wave::Triangle, kSr);
    Biquad narrow(Biquad::Type::BandPass, 1150.f, 18.f, kSr);
    Biquad narrow2(Biquad::Type::BandPass, 2330.f, 14.f, kSr);
    // Process calls the lambda 2n times here: a whole discarded pass, then the kept one. The
    // counter lives outside and wraps at n, so the kept pass starts at hz[0] again, with the
    // oscillator back at its starting phase thanks to CloseLoop. A shorter warm-up would break
    // this: the counter would start at 0 while the samples start near the end.
    std::size_t i = 0;
    out.Process([&](float x) {
        if (i == n) i = 0;
        squeal.SetFrequency(hz[i]);
        const float tone = squeal.Next() * 0.35f;
        const float band = narrow.Process(x) * 2.2f + narrow2.Process(x) * 1.2f;
        return (tone + band) * level[i++];
    });
    Biquad air(Biquad::Type::HighPass, 2500.f, 0.7f, kSr);
    Biquad airTop(Biquad::Type::LowPass, 9000.f, 0.7f, kSr);
    hiss.Process([&](float x) { return airTop.Process(air.Process(x)); });
    Biquad tame(Biquad::Type::LowPass, 6000.f, 0.7f, kSr);
    // The drive's intermodulation of the noise bands lands low; a screech lives above it.
    Biquad clean(Biquad::Type::HighPass, 400.f, 0.7f, kSr);
    // The layers join after each has been filtered round the loop and before the drive they share.
    for (std::size_t k = 0; k < n; ++k) out[k] += 0.25f * hiss[k];
    out.Process([&](float x) { return clean.Process(Drive(tame.Process(x), 1.2f)); });
    out.Master(-1.f);
    return out;
}

SoundBuffer SoundRecipes::Backfire() {
    SoundBuffer out = SoundBuffer::Seconds(kSr, 0.45);
    Noise noise(51);
    // The bang: a low, fast-falling thump and a noise blast, driven hard.
    double phase = 0.0;
    for (std::int64_t i = 0; i < At(0.25); ++i) {
        const double t = static_cast<double>(i) / kSr;
        phase += kTwoPi * (55.0 + 160.0 * std::exp(-t * 60.0)) / kSr;
        out.Add(i, static_cast<float>(std::exp(-t * 22.0) * std::sin(phase) * std::min(1.0, t * 3000.0)));
    }
    NoiseBurst(out, noise, 0.0, 0.0008, 0.07, 0.9f, Biquad(Biquad::Type::LowPass, 1800.f, 0.9f, kSr));
    // A couple of crackles after it, as unburnt fuel catches in the pipe.
    NoiseBurst(out, noise, 0.09, 0.0005, 0.025, 0.35f, Biquad(Biquad::Type::BandPass, 1200.f, 1.f, kSr));
    NoiseBurst(out, noise, 0.15, 0.0005, 0.02, 0.2f, Biquad(Biquad::Type::BandPass, 900.f, 1.f, kSr));
    OnePole dc(35.f, kSr);
    // An amount of 3 multiplies the input by 4, and SoftClip is flat from 3 up, so anything beyond
    // 0.75 comes out as 1.
    out.Process([&](float x) { return Drive(dc.HighPass(x), 3.f); });
    out.FadeOut(0.08);
    out.Master(-1.f);
    return out;
}

SoundBuffer SoundRecipes::Button() {
    SoundBuffer out = SoundBuffer::Seconds(kSr, 0.07);
    Noise noise(61);
    Mode(out, 0.0, 1650.0, 0.8f, 0.025);
    Mode(out, 0.0, 3300.0, 0.25f, 0.012);
    NoiseBurst(out, noise, 0.0, 0.0003, 0.004, 0.3f, Biquad(Biquad::Type::HighPass, 4000.f, 0.7f, kSr));
    out.FadeOut(0.01);
    out.Master(-1.f);
    return out;
}

SoundBuffer SoundRecipes::Checkpoint() {
    SoundBuffer out = SoundBuffer::Seconds(kSr, 1.3);
    // E major, rising: E6 G#6 B6 E7, each a small bell (a few partials, the high ones dying first).
    static const double kNotes[4] = {1318.5, 1661.2, 1975.5, 2637.0};
    for (int k = 0; k < 4; ++k) {
        const double start = 0.065 * k;
        const float amp = k == 3 ? 0.5f : 0.4f;
        // The last note starts at 0.195 s and would ring for 1.4 s, to 1.595 s. Add drops what
        // lies past the 1.3 s buffer, and the fade hides the cut.
        Mode(out, start, kNotes[k], amp, k == 3 ? 0.7 : 0.45);
        Mode(out, start, kNotes[k] * 2.0, amp * 0.3f, 0.25);
        Mode(out, start, kNotes[k] * 3.01, amp * 0.12f, 0.12);
        Mode(out, start, kNotes[k] * 0.5, amp * 0.2f, 0.5);
    }
    Delay echo(0.11f, 0.3f, 5000.f, kSr);
    out.Process([&](float x) { return x + 0.3f * echo.Process(x); });
    out.FadeOut(0.2);
    out.Master(-1.f);
    return out;
}

SoundBuffer SoundRecipes::Countdown(bool go) {
    const double hz = go ? 1760.0 : 880.0;
    const double seconds = go ? 0.65 : 0.22;
    // The extra 0.05 s leaves room for the 0.04 s release that starts at `held`.
    SoundBuffer out = SoundBuffer::Seconds(kSr, seconds + 0.05);
    Oscillator tone(Oscillator::Wave::Square, kSr), body(Oscillator::Wave::Sine, kSr);
    tone.SetFrequency(hz);
    body.SetFrequency(hz);
    // The cut-off follows the pitch, 2200 Hz for 880 and 4400 Hz for 1760: above the fundamental
    // but below the square's next harmonic at three times the pitch, so both beeps keep the same
    // colour.
    Biquad soft(Biquad::Type::LowPass, static_cast<float>(hz * 2.5), 0.7f, kSr);
    Envelope env(0.004f, 0.3f, 0.8f, 0.04f, kSr);
    env.NoteOn();
    const auto held = static_cast<std::size_t>(seconds * kSr);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i == held) env.NoteOff();
        out[i] = (0.35f * soft.Process(tone.Next()) + 0.65f * body.Next()) * env.Next();
    }
    out.Master(-1.f);
    return out;
}

SoundBuffer SoundRecipes::Coins() {
    SoundBuffer out = SoundBuffer::Seconds(kSr, 0.8);
    Noise noise(71);
    // "Ba-ding": B5 then a ringing E6, with metallic overtones.
    struct Note {
        double start, hz, decay;
        float amp;
    };
    const Note notes[2] = {{0.0, 987.8, 0.12, 0.6f}, {0.075, 1318.5, 0.5, 0.7f}};
    for (const Note& n : notes) {
        Mode(out, n.start, n.hz, n.amp, n.decay);
        // The overtones are not whole multiples of the pitch, hence the metallic ring, and they
        // die sooner: for the second note 0.25 and 0.15 s against 0.5 s.
        Mode(out, n.start, n.hz * 2.76, n.amp * 0.3f, n.decay * 0.5);
        Mode(out, n.start, n.hz * 5.4, n.amp * 0.12f, n.decay * 0.3);
    }
    // A few coins clinking together behind it.
    for (int k = 0; k < 7; ++k) {
        const double start = 0.1 + 0.4 * noise.Uniform();
        const double hz = 3800.0 + 3000.0 * noise.Uniform();
        Mode(out, start, hz, 0.12f + 0.1f * noise.Uniform(), 0.04 + 0.05 * noise.Uniform(), noise.Uniform() * kTwoPi);
    }
    out.FadeOut(0.15);
    out.Master(-1.f);
    return out;
}

SoundBuffer SoundRecipes::Police() {
    // The wail: up fast, down slow, one sweep per loop, a whole number of cycles so the tone closes.
    SoundBuffer out = SoundBuffer::Seconds(kSr, 3.0, true);
    const std::size_t n = out.size();
    std::vector<double> hz(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double p = static_cast<double>(i) / static_cast<double>(n);
        const double rise = 0.4;
        // s climbs from 0 to 1 over the first 1.2 s and returns over the other 1.8 s. The
        // half-cosines are flat at the top and at the loop's join, so the sweep has no corner.
        const double s = p < rise ? 0.5 - 0.5 * std::cos(std::numbers::pi * p / rise)
                                  : 0.5 + 0.5 * std::cos(std::numbers::pi * (p - rise) / (1 - rise));
        hz[i] = 680.0 + 820.0 * s;
    }
    CloseLoop(hz);
    Oscillator saw(Oscillator::Wave::Saw, kSr), square(Oscillator::Wave::Square, kSr);
    Biquad horn(Biquad::Type::Peak, 1500.f, 1.2f, kSr, 8.f);
    Biquad top(Biquad::Type::LowPass, 3500.f, 0.7f, kSr);
    OnePole dc(80.f, kSr);
    std::size_t i = 0;
    // The buffer's own samples are ignored; Process is used for its warm-up pass, which settles
    // the filters. The counter wraps as in Skid, so this too depends on the full warm-up.
    out.Process([&](float) {
        if (i == n) i = 0;
        saw.SetFrequency(hz[i]);
        square.SetFrequency(hz[i]);
        ++i;
        const float x = 0.6f * saw.Next() + 0.3f * square.Next();
        return dc.HighPass(top.Process(Drive(horn.Process(x) * 0.5f, 1.5f)));
    });
    out.Master(-1.f);
    return out;
}

} // namespace content::audio
