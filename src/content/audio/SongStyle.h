#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "content/audio/DrumKit.h"
#include "content/audio/Voice.h"

namespace content::audio {

// Which instruments play in a section (bit flags).
enum SongPart : unsigned {
    kKick = 1u << 0,
    kSnare = 1u << 1,
    kHats = 1u << 2,
    kBass = 1u << 3,
    kPad = 1u << 4,
    kLead = 1u << 5,
    kArp = 1u << 6,
    kFill = 1u << 7,  // drum fill in the section's last bar
    kCrash = 1u << 8, // cymbal on the section's first beat
    kRiser = 1u << 9, // noise swell over the section's last two bars, into the next
    kDrums = kKick | kSnare | kHats,
};

struct SongSection {
    int bars = 8;
    unsigned parts = 0;
    int melody = 0; // 0 or 1: which of the song's two tunes the lead plays
};

// Everything that makes one track: key, tempo, grooves (16 steps per bar), instruments and the order of
// sections. Step strings: 'x' hit, 'o' soft hit, '.' rest; for notes '-' holds the previous one. The
// bass string gives scale steps above the bar's chord root ('0' root, '2' third, '4' fifth, '7' octave).
struct SongStyle {
    std::string name;
    double bpm = 120.0;
    int root = 45; // MIDI note of the tonic in the bass register
    std::array<int, 7> scale{0, 2, 3, 5, 7, 8, 10};
    std::vector<int> chords; // scale degree of each bar's chord, repeating
    bool sevenths = false;
    float swing = 0.f;                                   // odd 16ths late by this fraction of a 16th
    std::string kick, snare, clap, hat, openHat, shaker; // one or two bars each
    std::string bass;                                    // one or two bars
    std::string pad = "x---------------";                // chord rhythm
    std::string lead; // two bars of rhythm; the tune's pitches are composed from the chords
    std::string arp;  // 16 steps of chord-tone indexes (0..6), '.' rest
    Patch bassPatch, padPatch, leadPatch, arpPatch;
    DrumTuning drums;
    float drumLevel = 0.8f, bassLevel = 0.55f, padLevel = 0.25f, leadLevel = 0.5f, arpLevel = 0.3f;
    float duck = 0.4f; // how far the kick pushes pads and arp down (the pump)
    float reverb = 0.25f, echo = 0.25f;
    std::vector<SongSection> sections;
    std::uint64_t seed = 1;
};

} // namespace content::audio
