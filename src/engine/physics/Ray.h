#pragma once
#include "engine/core/Math.h"

namespace engine {

// A half-line for ray casts. The two-argument constructor normalises the direction; the fields may also be
// set directly (ray casts normalise again, so any non-zero direction works).
struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};

    Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_) : origin(origin_), direction(math::Normalized(direction_)) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
