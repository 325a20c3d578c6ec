#pragma once
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace KeloLib::KeloAds::CrossPromotion {

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    engine::Vector2 point{0, 0};
    engine::Vector2 normal{0, 0};
    float distance = 0;
};

// The few 2D queries the bubble field needs, over the enabled 2D colliders.
class Physics2D {
public:
    // Every collider on a layer of `layerMask` that the ray (unit or not) enters within `distance`,
    // nearest first, into `hits` (cleared first; kept allocated between calls).
    static void RaycastAll(engine::Vector2 origin, engine::Vector2 direction, float distance, std::uint32_t layerMask,
                           std::vector<RaycastHit2D>& hits);
    // The first enabled collider containing `point`, or null; all of them into `out` when given.
    static Collider2D* OverlapPoint(engine::Vector2 point, std::vector<Collider2D*>* out = nullptr);
};

} // namespace KeloLib::KeloAds::CrossPromotion
