/*
 * Builds the record of one contact, fixing its relative velocity and start time, and derives its
 * age and pair hash from it.
 */
#include "crosspromo/UnscaledCollision.h"

#include "crosspromo/UnscaledPhysicsObject.h"
#include "engine/core/Time.h"

#include <functional>

namespace KeloLib::KeloAds::CrossPromotion {

UnscaledCollision::UnscaledCollision(engine::Vector3 point_, engine::Vector3 normal_, UnscaledPhysicsObject* other,
                                     UnscaledPhysicsObject* self)
    : point(point_), normal(normal_), otherObject(other), thisObject(self),
      initialCollitionTime(engine::Time::unscaledTime()), other_(other), this_(self) {
    const engine::Vector3 vo = other ? other->velocity : engine::Vector3(0);
    const engine::Vector3 vs = self ? self->velocity : engine::Vector3(0);
    // The other body's motion as seen from this one: (3, 0, 0) against (1, 0, 0) gives (2, 0, 0).
    // A null body counts as resting.
    relativeVelocity = vo - vs;
}

float UnscaledCollision::collisionTime() const {
    return static_cast<float>(engine::Time::unscaledTime() - initialCollitionTime);
}

std::size_t UnscaledCollision::Hash() const {
    // Different factors make the order of the pair count, as it does in operator==.
    return std::hash<const void*>{}(other_)*37 + std::hash<const void*>{}(this_)*31;
}

} // namespace KeloLib::KeloAds::CrossPromotion
