#pragma once
#include <cstdint>
#include <vector>

#include "content/audio/SoundBuffer.h"

namespace content::audio {

// The engine note of a car as a seamless loop at an idle-ish base speed; the game raises the source's
// pitch with rpm. The sound is built from the engine itself: one pressure pulse per cylinder firing,
// rung through the exhaust's resonances, then saturated and darkened. A whole number of engine cycles
// fits the loop exactly, so the join is just the next firing.
class EngineLoop {
public:
    struct Profile {
        int cylinders = 8;
        float rpm = 850.f; // engine speed the loop is made at (pitch 1)
        float loopSeconds = 1.4f;
        std::vector<float> cylinderLevel;           // firing strength per cylinder in firing order (repeats)
        std::vector<float> cylinderTiming;          // firing offset per cylinder, in firing intervals
        float roughness = 0.1f;                     // random spread of each firing's strength (lumpy idle)
        float lope = 0.f;                           // slow swell of the firings over the loop (a big cam)
        float pulseWidth = 0.3f;                    // pulse length in firing intervals: short = barky, long = smooth
        float resonance[3] = {120.f, 300.f, 800.f}; // exhaust body, Hz
        float resonanceQ[3] = {3.f, 2.5f, 2.f};
        float resonanceLevel[3] = {1.f, 0.6f, 0.3f};
        float directLevel = 0.4f; // pulse heard without the pipes' colour
        float rasp = 0.2f;        // exhaust noise riding on the pulses
        float raspHz = 1200.f;
        float drive = 2.f;
        float brightness = 2500.f; // final low-pass, Hz
        float whine = 0.f;         // turbo or supercharger tone level
        float whineHz = 2500.f;
        float hiss = 0.f; // steady intake / turbo air
        std::uint64_t seed = 1;
    };

    static constexpr int kSampleRate = 44100;
    // The profile of each player car, by car index 0..7 (out of range: the first car's).
    static Profile ForCar(int car);
    // Whole engine cycles (two crank turns) in the loop; the loop's speed is the nearest that fits them.
    static int CyclesInLoop(const Profile& profile);
    static SoundBuffer Render(const Profile& profile);
};

} // namespace content::audio
