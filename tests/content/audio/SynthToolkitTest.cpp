/*
 * Drives each sound building block one sample at a time and judges it by measurement, not by
 * stored waveforms. The helpers below reduce a stream of samples to one figure: a count of upward
 * crossings, the strength of a single frequency, or a filter's settled gain. The tests then
 * compare that figure with one worked out from the settings. Delay and reverb are fed a single 1
 * followed by zeros, so the output is their whole response in time order. Buffer tests run looped
 * and one-shot buffers side by side, because the difference at the join is what they check.
 */
#include "SoundAnalysis.h"

#include "content/audio/Biquad.h"
#include "content/audio/Delay.h"
#include "content/audio/Envelope.h"
#include "content/audio/Limiter.h"
#include "content/audio/Noise.h"
#include "content/audio/OnePole.h"
#include "content/audio/Oscillator.h"
#include "content/audio/Reverb.h"
#include "content/audio/SoundBuffer.h"
#include "content/audio/SynthMath.h"
#include "content/audio/Voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using namespace content::audio;
using namespace sound_test;

namespace {

constexpr int kRate = 44100;

// Takes the oscillator by value, so settings made beforehand, such as a pulse width, come along
// while the caller's own oscillator does not advance. The sample count must not be negative, as
// the cast would turn it into a huge size.
std::vector<float> Generate(Oscillator osc, double hz, int samples) {
    osc.SetFrequency(hz);
    std::vector<float> out(static_cast<std::size_t>(samples));
    for (float& s : out) s = osc.Next();
    return out;
}

// Counts one step per period, from strictly below zero to zero or above: -0.1, 0, 0.1 counts once.
// A wave that starts at 0 has no sample before it, so its first rise is missed and callers allow a
// small tolerance.
int RisingZeroCrossings(const std::vector<float>& x) {
    int n = 0;
    for (std::size_t i = 1; i < x.size(); ++i) n += (x[i - 1] < 0.f && x[i] >= 0.f);
    return n;
}

// Amplitude of the component of `x` at `hz` (Goertzel), 1 for a full-scale sine.
double AmplitudeAt(const std::vector<float>& x, double hz, int rate) {
    // w is the phase advance per sample in radians; c is the only coefficient the recurrence below
    // needs, so no sine is computed per sample.
    const double w = kTwoPi * hz / rate, c = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (float v : x) {
        const double s0 = v + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // A sine of amplitude A over N samples gives a magnitude of about A * N / 2, hence the factor
    // 2 / N. Rounding can push a power near zero slightly negative, and the max keeps the square
    // root from returning NaN.
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2.0 * std::sqrt(std::max(0.0, power)) / static_cast<double>(x.size());
}

// Measures steady gain by sending in a full-scale sine. Of the 22050 samples fed, the first 11025
// are dropped, so neither the start-up transient nor state left from an earlier call counts. A
// sine's RMS is its amplitude over the square root of 2, which the last line undoes.
double GainAt(const std::function<float(float)>& filter, double hz) {
    std::vector<float> out;
    for (int i = 0; i < kRate / 2; ++i) {
        const float y = filter(static_cast<float>(std::sin(kTwoPi * hz * i / kRate)));
        if (i >= kRate / 4) out.push_back(y); // settled
    }
    return Rms(out) * std::sqrt(2.0);
}

} // namespace

TEST(SynthOscillator, EveryWaveHasItsPitchAndStaysInRange) {
    for (auto wave :
         {Oscillator::Wave::Sine, Oscillator::Wave::Saw, Oscillator::Wave::Square, Oscillator::Wave::Triangle}) {
        const auto x = Generate(Oscillator(wave, kRate), 440.0, kRate);
        // The buffer is exactly one second long, so the number of crossings is the frequency
        // itself.
        EXPECT_NEAR(RisingZeroCrossings(x), 440, 2) << static_cast<int>(wave);
        EXPECT_GT(Peak(x), 0.9f) << static_cast<int>(wave);
        EXPECT_LT(Peak(x), 1.15f) << static_cast<int>(wave);
        double mean = 0.0;
        for (float s : x) mean += s;
        EXPECT_NEAR(mean / x.size(), 0.0, 0.01) << static_cast<int>(wave);
    }
}

TEST(SynthOscillator, PulseWidthSetsTheDutyCycle) {
    Oscillator square(Oscillator::Wave::Square, kRate);
    square.SetPulseWidth(0.25f);
    const auto x = Generate(square, 100.0, kRate);
    int high = 0;
    // One period is 441 samples and a quarter of it is 110.25, so the share cannot come out exact
    // in each period.
    for (float s : x) high += s > 0.f;
    EXPECT_NEAR(static_cast<double>(high) / x.size(), 0.25, 0.01);
}

TEST(SynthOscillator, BandLimitedSawFoldsBackFarLessThanANaiveOne) {
    // A 3.1 kHz saw's 14th harmonic (43.4 kHz) folds back to 700 Hz, far below the note: the most
    // audible kind of aliasing.
    const double hz = 3100.0, alias = kRate - 14 * hz;
    const auto smooth = Generate(Oscillator(Oscillator::Wave::Saw, kRate), hz, kRate);
    std::vector<float> naive(kRate);
    double phase = 0.0;
    // The phase stays in [0, 1) and the value drops from nearly 1 to -1 in a single step; that
    // hard edge holds the harmonics that fold back.
    for (float& s : naive) {
        s = static_cast<float>(2.0 * phase - 1.0);
        phase += hz / kRate;
        phase -= std::floor(phase);
    }
    // A saw between -1 and 1 has a fundamental of 2 / pi, about 0.637. Without this check a silent
    // oscillator would pass the alias comparison below.
    EXPECT_NEAR(AmplitudeAt(smooth, hz, kRate), 2.0 / std::numbers::pi, 0.05) << "the fundamental is kept";
    EXPECT_LT(AmplitudeAt(smooth, alias, kRate), AmplitudeAt(naive, alias, kRate) / 10.0);
}

TEST(SynthMath, ShapersAndFastSine) {
    EXPECT_NEAR(SoftClip(0.01f), 0.01f, 1e-4f);
    EXPECT_EQ(SoftClip(10.f), 1.f);
    EXPECT_EQ(SoftClip(-10.f), -1.f);
    // Starts below the lowest output the bound allows, so the first comparison has nothing to trip
    // over.
    float previous = -2.f;
    for (float x = -4.f; x <= 4.f; x += 0.01f) {
        const float y = SoftClip(x);
        EXPECT_LE(std::abs(y), 1.f);
        EXPECT_GE(y, previous) << "monotonic at " << x;
        previous = y;
    }
    EXPECT_NEAR(Drive(1.f, 3.f), 1.f, 1e-5f) << "drive keeps full scale at full scale";
    // FastSine takes its phase in turns, not radians: 0.25 is the top of the wave.
    for (double p = 0.0; p < 1.0; p += 0.001) EXPECT_NEAR(FastSine(p), std::sin(kTwoPi * p), 0.0015) << p;
    EXPECT_NEAR(MidiToHz(69), 440.0, 1e-9);
    EXPECT_NEAR(MidiToHz(81), 880.0, 1e-9);
}

TEST(SynthNoise, IsSeededAndWhite) {
    Noise a(5), b(5), c(6);
    bool differs = false;
    double sum = 0.0, squares = 0.0;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        const float x = a.White();
        EXPECT_EQ(x, b.White());
        // The |= does not short-circuit, so c draws a number on every pass and stays in step with
        // a and b. One differing sample is enough.
        differs |= x != c.White();
        ASSERT_GE(x, -1.f);
        ASSERT_LT(x, 1.f);
        sum += x;
        squares += static_cast<double>(x) * x;
    }
    EXPECT_TRUE(differs);
    EXPECT_NEAR(sum / n, 0.0, 0.01);
    // Values spread evenly over [-1, 1) have a mean square of 1/3; a bell-shaped or clipped spread
    // would miss it.
    EXPECT_NEAR(squares / n, 1.0 / 3.0, 0.01);
    for (int i = 0; i < 1000; ++i) {
        const int k = a.Int(7);
        EXPECT_TRUE(k >= 0 && k < 7);
    }
}

TEST(SynthEnvelope, RunsThroughAttackDecaySustainRelease) {
    // At 1000 samples a second one sample is one millisecond, so the attack takes 10 samples, the
    // decay 100 and the release 200.
    const int rate = 1000;
    Envelope env(0.01f, 0.1f, 0.5f, 0.2f, rate);
    env.NoteOn();
    std::vector<float> level;
    const int held = 300;
    const int total = env.TotalSamples(held);
    for (int i = 0; i < total + 10; ++i) {
        // NoteOff comes before Next, so level[299] is the last held sample and level[300] the
        // first of the release.
        if (i == held) env.NoteOff();
        level.push_back(env.Next());
    }
    EXPECT_NEAR(level[9], 1.f, 1e-5f) << "attack reaches the top after its time";
    EXPECT_NEAR(level[4], 0.5f, 0.01f) << "attack is a straight line";
    // The decay starts from 1 after the 10 attack samples; 100 samples later 1% of the 0.5 drop is
    // left, giving 0.505.
    EXPECT_NEAR(level[110], 0.5f + 0.5f * 0.01f, 0.005f) << "decay falls 40 dB of its way in its time";
    EXPECT_NEAR(level[299], 0.5f, 1e-3f) << "sustain";
    EXPECT_NEAR(level[held + 200], 0.5f * 0.01f, 0.002f) << "release falls 40 dB in its time";
    EXPECT_TRUE(env.Finished()) << "silent within TotalSamples";
    EXPECT_EQ(level.back(), 0.f);
}

TEST(SynthFilters, PassAndStopTheRightBands) {
    struct Case {
        const char* name;
        std::function<float(float)> filter;
        double passHz, stopHz;
    };
    // Each returned lambda owns its filter, and is mutable because Process changes the filter's
    // state.
    auto biquad = [](Biquad::Type type, float hz, float q) {
        return [f = Biquad(type, hz, q, kRate)](float x) mutable { return f.Process(x); };
    };
    // The cases hold these two by reference, so they must outlive the table. Two objects keep
    // low-pass and high-pass state apart.
    OnePole low(1000.f, kRate), high(1000.f, kRate);
    const Case cases[] = {
        {"low-pass", biquad(Biquad::Type::LowPass, 1000.f, 0.707f), 100.0, 10000.0},
        {"high-pass", biquad(Biquad::Type::HighPass, 1000.f, 0.707f), 10000.0, 100.0},
        {"band-pass low side", biquad(Biquad::Type::BandPass, 1000.f, 4.f), 1000.0, 100.0},
        {"band-pass high side", biquad(Biquad::Type::BandPass, 1000.f, 4.f), 1000.0, 10000.0},
        {"one-pole low", [&](float x) { return low.LowPass(x); }, 50.0, 15000.0},
        {"one-pole high", [&](float x) { return high.HighPass(x); }, 15000.0, 30.0},
    };
    for (const Case& c : cases) {
        EXPECT_GT(GainAt(c.filter, c.passHz), 0.9) << c.name;
        // The first letter of the name picks the limit: a one-pole filter falls more gently, to
        // roughly 1000 / 15000 = 0.067 here, so it could not meet 0.03. A new case whose name
        // starts with 'o' gets the loose limit too.
        EXPECT_LT(GainAt(c.filter, c.stopHz), c.name[0] == 'o' ? 0.1 : 0.03) << c.name;
    }
    Biquad peak(Biquad::Type::Peak, 1000.f, 1.f, kRate, 6.f);
    EXPECT_NEAR(GainAt([&](float x) { return peak.Process(x); }, 1000.0), DbToGain(6.f), 0.05);
}

TEST(SynthDelay, EchoesAfterItsTimeAndDiesAway) {
    Delay echo(0.01f, 0.5f, 20000.f, kRate);
    // The delay in samples: 0.01 s * 44100.
    const int d = 441;
    std::vector<float> out;
    for (int i = 0; i < 20 * d; ++i) out.push_back(echo.Process(i == 0 ? 1.f : 0.f));
    for (int i = 0; i < d; ++i) ASSERT_EQ(out[static_cast<std::size_t>(i)], 0.f);
    EXPECT_NEAR(out[d], 1.f, 1e-6f);
    // Two neighbouring samples are added so that an echo smeared across both still counts in full.
    EXPECT_GT(std::abs(out[2 * d]) + std::abs(out[2 * d + 1]), 0.3f) << "second echo";
    EXPECT_LT(std::abs(out[2 * d]) + std::abs(out[2 * d + 1]), 0.6f) << "quieter by the feedback";
    // The last stretch holds the 19th echo, which has been through the 0.5 feedback 18 times:
    // about 0.000004.
    EXPECT_LT(Peak(std::vector<float>(out.end() - d, out.end())), 1e-4f);
}

TEST(SynthReverb, LeavesATailThatDecays) {
    Reverb room(0.5f, 0.5f, kRate);
    std::vector<float> out;
    for (int i = 0; i < 5 * kRate; ++i) out.push_back(room.Process(i == 0 ? 1.f : 0.f));
    EXPECT_GT(Rms(out, kRate / 10, kRate / 5), 1e-3) << "still sounding after 100 ms";
    EXPECT_LT(Rms(out, 4 * kRate, 5 * kRate), 1e-5) << "gone after 4 s";
}

TEST(SynthSoundBuffer, MixWrapsOnALoopAndDropsPastTheEndOfAOneShot) {
    const std::vector<float> tone = {1.f, 2.f, 3.f, 4.f};
    SoundBuffer loop(kRate, 6, true), once(kRate, 6, false);
    // Starting at 4 in a buffer of 6, the halved 1 and 2 land at 4 and 5. The halved 3 and 4 wrap
    // to 0 and 1 on the loop and are dropped on the one-shot.
    loop.Mix(tone, 4, 0.5f);
    once.Mix(tone, 4, 0.5f);
    EXPECT_EQ(loop.samples(), (std::vector<float>{1.5f, 2.f, 0.f, 0.f, 0.5f, 1.f}));
    EXPECT_EQ(once.samples(), (std::vector<float>{0.f, 0.f, 0.f, 0.f, 0.5f, 1.f}));
    // A negative start skips the first two samples, and the rest is added to what the buffer
    // already holds.
    once.Mix(tone, -2);
    EXPECT_EQ(once.samples(), (std::vector<float>{3.f, 4.f, 0.f, 0.f, 0.5f, 1.f}));
    loop.Add(-1, 1.f);
    EXPECT_EQ(loop[5], 2.f);
}

TEST(SynthSoundBuffer, LoopedFilteringJoinsSeamlessly) {
    // Low-passed noise moves slowly, so a filter that starts cold at the beginning leaves a clear step
    // at the join; run round the loop it leaves none.
    for (bool loop : {true, false}) {
        SoundBuffer b(kRate, kRate, loop);
        // The same seed in both passes leaves the loop flag as the only difference.
        Noise noise(3);
        for (float& s : b.samples()) s = noise.White();
        Biquad lp(Biquad::Type::LowPass, 150.f, 0.707f, kRate);
        b.Process([&](float x) { return lp.Process(x); });
        const Join j = LoopJoin(b.samples());
        // The one-shot pass must show a step; that proves the measurement can see one.
        EXPECT_EQ(Seamless(j), loop) << "loop " << loop << ": jump " << j.jump << ", steps nearby " << j.local;
    }
}

TEST(SynthLimiter, HoldsPeaksUnderTheCeilingAndLeavesTheRestAlone) {
    // A 220 Hz sine at 0.3 that swells smoothly to 1.2 around sample 20000.
    SoundBuffer b(kRate, kRate, false);
    for (std::size_t i = 0; i < b.size(); ++i) {
        // p runs from 0 to 1 over samples 19600 to 20400. The squared sine peaks at 20000, where
        // the factor 1 + 3 lifts 0.3 to 1.2, and is flat at both ends, so the swell adds no
        // corner.
        const double p = (static_cast<double>(i) - 19600.0) / 800.0;
        const double swell = (p > 0.0 && p < 1.0) ? 3.0 * std::pow(std::sin(std::numbers::pi * p), 2.0) : 0.0;
        b[i] = static_cast<float>((1.0 + swell) * 0.3 * std::sin(kTwoPi * 220.0 * static_cast<double>(i) / kRate));
    }
    const std::vector<float> before = b.samples();
    Limiter::Apply(b, 0.5f);
    EXPECT_LE(b.Peak(), 0.5f);
    // Before the swell the signal stays under the ceiling, so the samples must come back bit for
    // bit, not merely close.
    for (std::size_t i = 0; i < 19000; ++i) ASSERT_EQ(b[i], before[i]) << i;
    for (std::size_t i = 19000; i < b.size(); ++i) ASSERT_LE(std::abs(b[i]), std::abs(before[i])) << i;
    for (std::size_t i = 21000 + 6 * 5292; i < b.size(); ++i) ASSERT_EQ(b[i], before[i]) << "recovered at " << i;
    // The gain moves smoothly: it adds no steps steeper than the signal's own.
    auto steepest = [](const std::vector<float>& x) {
        double s = 0.0;
        for (std::size_t i = 1; i < x.size(); ++i) s = std::max(s, static_cast<double>(std::abs(x[i] - x[i - 1])));
        return s;
    };
    // The steepest steps sit at the top of the swell, about 0.038 per sample at 1.2. Held to 0.5
    // they shrink to near 0.016, so the comparison can be strict.
    EXPECT_LT(steepest(b.samples()), steepest(before));
}

TEST(SynthLimiter, OnALoopThePeakAtTheEndIsSeenFromTheStart) {
    SoundBuffer b(kRate, 10000, true);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = 0.2f;
    b[b.size() - 1] = 1.f;
    Limiter::Apply(b, 0.5f);
    EXPECT_LE(b.Peak(), 0.5f);
    // Sample 0 follows the peak directly once the loop wraps. At 0.2 it needs no limiting itself,
    // so a lower value can only come from gain carried across the join.
    EXPECT_LT(b[0], 0.2f) << "the gain dips across the join, ahead of the peak and after it";
    EXPECT_LT(b[b.size() - 20], 0.2f);
}

TEST(SynthVoice, PlaysTheNoteThenFallsSilent) {
    Patch sine;
    sine.wave = Oscillator::Wave::Sine;
    sine.cutoff = 8000.f;
    sine.release = 0.05f;
    SoundBuffer out(kRate, kRate, false);
    // The note starts at sample 100 and is held for 22050 samples, half a second, in which 440 Hz
    // makes 220 periods.
    Voice::Render(sine, 440.0, 100, kRate / 2, 1.f, out);
    EXPECT_EQ(Peak(std::vector<float>(out.samples().begin(), out.samples().begin() + 100)), 0.f) << "starts on time";
    EXPECT_NEAR(
        RisingZeroCrossings(std::vector<float>(out.samples().begin() + 100, out.samples().begin() + 100 + kRate / 2)),
        220, 2);
    // Looks from 0.1 s after the hold ends, twice the 0.05 s release set above.
    const auto tailStart = static_cast<std::size_t>(100 + kRate / 2 + 0.1 * kRate);
    EXPECT_LT(
        Peak(std::vector<float>(out.samples().begin() + static_cast<std::ptrdiff_t>(tailStart), out.samples().end())),
        1e-3f);
}
