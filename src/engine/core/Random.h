#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one seedable generator of the game (--seed), so a headless run is reproducible. The mapping to
// ranges is our own, not the standard distributions, so results match across standard libraries.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    // [0, 1].
    float Value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1); }
    // Integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // Float in [min, max].
    float Range(float min, float max) { return min + (max - min) * Value(); }
    std::uint64_t Next() { return engine_(); }

    // The engine's generator (static facade for game code).
    static Random& Global();
    static void Bind(Random* r);

private:
    std::mt19937_64 engine_;
};

} // namespace engine
