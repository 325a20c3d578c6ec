#pragma once

namespace content::audio {

class SoundBuffer;

// Offline look-ahead peak limiter: the gain starts to dip `lookahead` seconds before a peak and recovers
// over `release` seconds, so peaks are tamed without the clicks and fuzz of clipping. Whole-buffer, since
// every sound of the game is made before it plays; on a looping buffer the gain wraps round the join too.
class Limiter {
public:
    // Afterwards no sample of `buffer` exceeds ±ceiling.
    static void Apply(SoundBuffer& buffer, float ceiling, float lookahead = 0.004f, float release = 0.12f);
};

} // namespace content::audio
