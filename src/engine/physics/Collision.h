#pragma once
#include "engine/core/Math.h"

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point of contact, seen from the receiving side: `normal` points from the other collider towards this
// one, `separation` is negative while the shapes overlap.
struct ContactPoint {
    Vector3 point{0};
    Vector3 normal{0};
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0;
};

// A contact between two colliders, as OnCollisionEnter/Stay/Exit receive it. The fields describe the OTHER
// side. `relativeVelocity` is the other side's velocity minus this side's at the contact, taken before the
// step that found the contact (so an impact reports the closing speed, not the speed after it).
// `impulse` is the total impulse the solver applied to this side during the step. Exit carries no contacts.
// Passed by reference for the duration of the call only: copy what you keep.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity{0};
    Vector3 impulse{0};

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

} // namespace engine
