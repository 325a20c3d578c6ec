#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace content::audio {

// How a song's drums are tuned.
struct DrumTuning {
    float kickHz = 50.f;   // where the kick's pitch settles
    float kickSweep = 3.f; // start pitch as a multiple of kickHz
    float kickDecay = 0.35f;
    float kickClick = 0.3f;
    float snareHz = 185.f;   // body of the snare
    float snareNoise = 0.8f; // wires
    float snareDecay = 0.18f;
    float hatHz = 7500.f; // high-pass of the hats
    float hatDecay = 0.035f;
    float openDecay = 0.22f;
};

// A drum kit made once per song: every hit is a pre-rendered sample mixed in at a gain, which makes the
// drums of a whole track nearly free to render.
class DrumKit {
public:
    enum class Piece { Kick, Snare, Clap, Hat, OpenHat, Crash, Tom, Shaker, Count };

    DrumKit(const DrumTuning& tuning, int sampleRate, std::uint64_t seed);
    const std::vector<float>& Sample(Piece piece) const { return samples_[static_cast<std::size_t>(piece)]; }

private:
    std::array<std::vector<float>, static_cast<std::size_t>(Piece::Count)> samples_;
};

} // namespace content::audio
