#pragma once
#include "content/audio/SoundBuffer.h"

namespace content::audio {

// The game's sound effects, each a recipe that builds the sound from oscillators, noise and filters.
// One-shots peak at -1 dBFS; Skid and Police are seamless loops.
class SoundRecipes {
public:
    static constexpr int kSampleRate = 44100;

    static SoundBuffer Horn();        // the player's two-tone horn
    static SoundBuffer TrafficHorn(); // a traffic car's older, duller horn
    // variant 0..2: a heavy hit with a shattered window, a crunching scrape, a sharp bang with rattling
    // debris (out of range: clamped).
    static SoundBuffer Crash(int variant);
    static SoundBuffer Skid();             // tyre screech loop
    static SoundBuffer Backfire();         // exhaust pop
    static SoundBuffer Button();           // UI click
    static SoundBuffer Checkpoint();       // bright rising chime
    static SoundBuffer Countdown(bool go); // the "3, 2, 1" beep, or the higher, longer "go"
    static SoundBuffer Coins();            // coin jingle
    static SoundBuffer Police();           // siren wail loop
};

} // namespace content::audio
