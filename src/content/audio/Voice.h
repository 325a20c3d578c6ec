#pragma once
#include <cstdint>

#include "content/audio/Oscillator.h"
#include "content/audio/SoundBuffer.h"

namespace content::audio {

// The sound of one synth instrument: two oscillators and a sub, a low-pass with its own decaying
// envelope (the "pluck"), an amplitude ADSR, vibrato and drive.
struct Patch {
    Oscillator::Wave wave = Oscillator::Wave::Saw;
    Oscillator::Wave wave2 = Oscillator::Wave::Saw;
    float level2 = 0.f;    // second oscillator's level
    float detune = 0.f;    // second oscillator, cents
    float interval2 = 0.f; // second oscillator, semitones
    float sub = 0.f;       // sine an octave below
    float pulseWidth = 0.5f;
    float attack = 0.005f, decay = 0.3f, sustain = 0.7f, release = 0.15f;
    float cutoff = 2000.f;    // Hz with the filter envelope at rest
    float envCutoff = 0.f;    // octaves the cutoff opens at the note's start
    float filterDecay = 0.2f; // seconds for that opening to close (-40 dB)
    float keyTrack = 0.f;     // 1 = cutoff follows pitch fully
    float q = 0.8f;
    float vibratoHz = 0.f, vibratoCents = 0.f;
    float drive = 0.f;
    float gain = 1.f;
};

// Plays one note of a Patch into a buffer.
class Voice {
public:
    // Adds the note from sample `start`: `hz`, held for `heldSamples`, then its release tail. `seed`
    // picks the oscillators' start phases (random for pads, fixed 0 keeps a bass punchy when 0).
    static void Render(const Patch& patch, double hz, std::int64_t start, int heldSamples, float velocity,
                       SoundBuffer& out, std::uint64_t seed = 0);
};

} // namespace content::audio
