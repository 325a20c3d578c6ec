#pragma once
#include <array>
#include <vector>

namespace content::audio {

// A small Schroeder reverb (four damped combs into two all-passes, the Freeverb layout), enough to put
// drums and pads in a room instead of in a vacuum.
class Reverb {
public:
    // `size` 0..1 sets the decay (about 0.4 s to 3 s); `damping` 0..1 darkens the tail.
    Reverb(float size, float damping, int sampleRate);
    // Returns the wet signal only.
    float Process(float x);

private:
    struct Comb {
        std::vector<float> line;
        int position = 0;
        float filter = 0.f;
    };
    struct AllPass {
        std::vector<float> line;
        int position = 0;
    };
    std::array<Comb, 4> combs_;
    std::array<AllPass, 2> allPasses_;
    float feedback_;
    float damping_;
};

} // namespace content::audio
