#pragma once
#include <string_view>

#include "content/audio/SongStyle.h"

namespace content::audio {

// The game's five tracks: the calm menu theme and four race tracks, each in its own key, tempo and groove.
class SongBook {
public:
    static const SongStyle& Menu();
    // track 1..4 (out of range: clamped).
    static const SongStyle& Race(int track);
};

} // namespace content::audio
