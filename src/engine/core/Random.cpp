/*
 * Draws integers from a range and holds the generator behind Global().
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
Random fallbackRandom(1);
Random* boundRandom = &fallbackRandom;
} // namespace

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return min + static_cast<int>(Next() % span);
}

Random& Random::Global() { return *boundRandom; }
// Null restores the fallback, so Global() has a target; r is not owned.
void Random::Bind(Random* r) { boundRandom = r ? r : &fallbackRandom; }

} // namespace engine
