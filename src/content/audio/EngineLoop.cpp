#include "content/audio/EngineLoop.h"

#include "content/audio/Biquad.h"
#include "content/audio/Noise.h"
#include "content/audio/OnePole.h"
#include "content/audio/Oscillator.h"
#include "content/audio/SynthMath.h"

#include <algorithm>
#include <cmath>

namespace content::audio {

namespace {

// A cross-plane V8 fires its two banks unevenly: alternate pulses are weaker and early or late, which is
// the burble. Flat-plane, V12 and W16 engines alternate banks evenly and sound smooth.
const std::vector<float> kCrossPlaneLevel = {1.f, 0.55f, 0.85f, 0.62f, 0.95f, 0.5f, 0.8f, 0.66f};
const std::vector<float> kCrossPlaneTiming = {0.f, 0.07f, -0.05f, 0.09f, 0.01f, -0.06f, 0.05f, -0.08f};

EngineLoop::Profile Muscle(float rpm, float body, float drive, float brightness, float lope, std::uint64_t seed) {
    EngineLoop::Profile p;
    p.cylinders = 8;
    p.rpm = rpm;
    p.cylinderLevel = kCrossPlaneLevel;
    p.cylinderTiming = kCrossPlaneTiming;
    p.roughness = 0.18f;
    p.lope = lope;
    p.pulseWidth = 0.34f;
    p.resonance[0] = body;
    p.resonance[1] = body * 2.4f;
    p.resonance[2] = body * 6.3f;
    p.resonanceQ[0] = 3.5f;
    p.resonanceQ[1] = 2.5f;
    p.resonanceQ[2] = 2.f;
    p.resonanceLevel[0] = 1.f;
    p.resonanceLevel[1] = 0.55f;
    p.resonanceLevel[2] = 0.2f;
    p.directLevel = 0.5f;
    p.rasp = 0.22f;
    p.raspHz = body * 7.f;
    p.drive = drive;
    p.brightness = brightness;
    p.seed = seed;
    return p;
}

EngineLoop::Profile Smooth(int cylinders, float rpm, float body, float brightness, std::uint64_t seed) {
    EngineLoop::Profile p;
    p.cylinders = cylinders;
    p.rpm = rpm;
    p.cylinderLevel = {1.f, 0.93f};
    p.cylinderTiming = {0.f, 0.015f};
    p.roughness = 0.05f;
    p.pulseWidth = 0.42f;
    p.resonance[0] = body;
    p.resonance[1] = body * 2.3f;
    p.resonance[2] = body * 5.5f;
    p.resonanceQ[0] = 2.5f;
    p.resonanceQ[1] = 2.5f;
    p.resonanceQ[2] = 2.f;
    p.resonanceLevel[0] = 0.9f;
    p.resonanceLevel[1] = 0.7f;
    p.resonanceLevel[2] = 0.35f;
    p.directLevel = 0.35f;
    p.rasp = 0.15f;
    p.raspHz = body * 8.f;
    p.drive = 1.5f;
    p.brightness = brightness;
    p.seed = seed;
    return p;
}

} // namespace

EngineLoop::Profile EngineLoop::ForCar(int car) {
    switch (car) {
    default:
    case 0: return Muscle(800.f, 105.f, 2.5f, 2100.f, 0.22f, 11); // Pontiac: big, lazy, lumpy
    case 1: return Muscle(920.f, 125.f, 3.5f, 2700.f, 0.12f, 12); // Shelby: tighter and angrier
    case 5: return Muscle(860.f, 115.f, 3.f, 2400.f, 0.16f, 16);  // Camaro
    case 6: return Muscle(760.f, 95.f, 2.8f, 1900.f, 0.28f, 17);  // Trans Am: the deepest rumble
    case 2: { // Mercedes coupé: smooth straight six with a hint of turbo
        Profile p = Smooth(6, 1400.f, 210.f, 3800.f, 13);
        p.whine = 0.02f;
        p.whineHz = 2900.f;
        return p;
    }
    case 3: { // McLaren: flat-plane V8, raspy and high, twin turbos
        Profile p = Smooth(8, 1500.f, 290.f, 5200.f, 14);
        p.pulseWidth = 0.3f;
        p.rasp = 0.35f;
        p.raspHz = 2600.f;
        p.drive = 2.2f;
        p.whine = 0.03f;
        p.whineHz = 3300.f;
        p.hiss = 0.02f;
        return p;
    }
    case 4: { // Bugatti: W16, a dense even hum with four turbos breathing
        Profile p = Smooth(16, 1100.f, 260.f, 4300.f, 15);
        p.pulseWidth = 0.5f;
        p.drive = 1.2f;
        p.whine = 0.05f;
        p.whineHz = 2300.f;
        p.hiss = 0.04f;
        return p;
    }
    case 7: { // Aston: V12 grand tourer, smooth and rich
        Profile p = Smooth(12, 1100.f, 230.f, 4000.f, 18);
        p.drive = 1.8f;
        return p;
    }
    }
}

int EngineLoop::CyclesInLoop(const Profile& profile) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(profile.loopSeconds) * profile.rpm / 120.0)));
}

SoundBuffer EngineLoop::Render(const Profile& profile) {
    const int sr = kSampleRate;
    SoundBuffer pulses = SoundBuffer::Seconds(sr, profile.loopSeconds, true);
    SoundBuffer raspBuf(sr, pulses.size(), true);
    const std::size_t length = pulses.size();
    if (length == 0) return pulses;

    // Fit a whole number of engine cycles (two turns) into the loop; the speed moves a hair to fit.
    const int cylinders = std::max(1, profile.cylinders);
    const int cycles = CyclesInLoop(profile);
    const double cycleSamples = static_cast<double>(length) / cycles;
    const double interval = cycleSamples / cylinders;
    const double tau = std::max(0.05, static_cast<double>(profile.pulseWidth)) * interval * 0.35;
    const int pulseSpan = static_cast<int>(std::ceil(tau * 10.0));

    Noise noise(profile.seed);
    for (int c = 0; c < cycles; ++c) {
        const float lope = 1.f + profile.lope * static_cast<float>(std::sin(kTwoPi * c / cycles * 2.0));
        for (int j = 0; j < cylinders; ++j) {
            const auto& levels = profile.cylinderLevel;
            const auto& timings = profile.cylinderTiming;
            const float level = levels.empty() ? 1.f : levels[static_cast<std::size_t>(j) % levels.size()];
            const float timing = timings.empty() ? 0.f : timings[static_cast<std::size_t>(j) % timings.size()];
            const float amp = level * lope * (1.f + profile.roughness * noise.White());
            // Half an interval in, so the join falls in a pulse's ringing rather than on its onset.
            const double t0 =
                c * cycleSamples + (j + 0.5 + timing + profile.roughness * 0.1f * noise.White()) * interval;
            const auto first = static_cast<std::int64_t>(std::ceil(t0));
            // Alpha pulse (t/τ)e^(1-t/τ): a fast rise and an exponential fall, peak 1 at t = τ.
            for (int k = 0; k < pulseSpan; ++k) {
                const double t = (static_cast<double>(first + k) - t0) / tau;
                const auto v = static_cast<float>(amp * t * std::exp(1.0 - t));
                pulses.Add(first + k, v);
                raspBuf.Add(first + k, v * noise.White());
            }
        }
    }

    Biquad body[3];
    for (int i = 0; i < 3; ++i) body[i].Set(Biquad::Type::BandPass, profile.resonance[i], profile.resonanceQ[i], sr);
    OnePole directTone(profile.brightness * 0.6f, sr);
    pulses.Process([&](float x) {
        float y = directTone.LowPass(x) * profile.directLevel;
        for (int i = 0; i < 3; ++i) y += body[i].Process(x) * profile.resonanceLevel[i] * 2.f;
        return y;
    });
    Biquad raspTone(Biquad::Type::BandPass, profile.raspHz, 1.2f, sr);
    raspBuf.Process([&](float x) { return raspTone.Process(x); });

    // Normalise the pulse train before the drive so the amount of saturation means the same for every car.
    const float pulsePeak = std::max(1e-6f, pulses.Peak());
    const float raspPeak = std::max(1e-6f, raspBuf.Peak());
    for (std::size_t i = 0; i < length; ++i) pulses[i] = pulses[i] / pulsePeak + raspBuf[i] / raspPeak * profile.rasp;

    // Tones at exact multiples of the loop's own frequency stay in phase across the join.
    const double loopHz = static_cast<double>(sr) / static_cast<double>(length);
    Oscillator whine(Oscillator::Wave::Sine, sr);
    whine.SetFrequency(std::max(1.0, std::round(profile.whineHz / loopHz)) * loopHz);
    // The air noise is drawn once, so both passes of the looped filtering see the same input.
    SoundBuffer air(sr, length, true);
    Noise airNoise(profile.seed + 1000);
    for (float& s : air.samples()) s = airNoise.White();
    Biquad hissTone(Biquad::Type::BandPass, 3500.f, 0.7f, sr);
    air.Process([&](float x) { return hissTone.Process(x); });
    Biquad dark1(Biquad::Type::LowPass, profile.brightness, 0.707f, sr);
    Biquad dark2(Biquad::Type::LowPass, profile.brightness * 1.4f, 0.6f, sr);
    OnePole dc(25.f, sr);
    for (std::size_t i = 0; i < length; ++i) pulses[i] += air[i] * profile.hiss / 0.9f;
    pulses.Process([&](float x) {
        float y = Drive(x * 0.9f, profile.drive);
        y = dark2.Process(dark1.Process(y)) + whine.Next() * profile.whine;
        return dc.HighPass(y);
    });
    pulses.Master(-1.f);
    return pulses;
}

} // namespace content::audio
