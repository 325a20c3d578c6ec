#pragma once
#include <cstddef>

#include "content/audio/SongStyle.h"
#include "content/audio/SoundBuffer.h"

namespace content::audio {

// Turns a SongStyle into a finished, loopable track: writes the tunes from the chords, lays out every
// section's parts bar by bar, plays them, mixes and masters. The last bar runs straight into the first,
// with every tail and echo wrapped round, so the game's looping is seamless.
class MusicComposer {
public:
    static constexpr int kSampleRate = 22050;
    static double LengthSeconds(const SongStyle& style);
    // What Render returns, counted without composing.
    static std::size_t LengthSamples(const SongStyle& style);
    static SoundBuffer Render(const SongStyle& style);
};

} // namespace content::audio
