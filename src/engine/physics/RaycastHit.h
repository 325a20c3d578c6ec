#pragma once
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// What a ray cast hit. `transform` is the hit body's transform when the collider belongs to a Rigidbody,
// else the collider's own. The pointers are valid for the frame of the query only.
struct RaycastHit {
    Vector3 point{0};
    Vector3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
};

} // namespace engine
