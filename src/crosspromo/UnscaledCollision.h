#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstddef>

namespace KeloLib::KeloAds::CrossPromotion {

class UnscaledPhysicsObject;

// One contact of an ordered pair of bodies, as the detection step found it: `thisObject`'s test hit
// `otherObject`. Made with the relative velocity and the real time of that moment; a continuing contact
// keeps its first record, so collisionTime() is the contact's age.
class UnscaledCollision {
public:
    UnscaledCollision(engine::Vector3 point, engine::Vector3 normal, UnscaledPhysicsObject* otherObject,
                      UnscaledPhysicsObject* thisObject);

    // Real seconds since the record was made.
    float collisionTime() const;
    // The same ordered pair (the contact of A with B is not that of B with A).
    bool operator==(const UnscaledCollision& o) const { return other_ == o.other_ && this_ == o.this_; }
    std::size_t Hash() const;

    engine::Vector3 point;
    engine::Vector3 normal;
    engine::Ref<UnscaledPhysicsObject> otherObject;
    engine::Ref<UnscaledPhysicsObject> thisObject;
    engine::Vector3 relativeVelocity;
    double initialCollitionTime = 0;

private:
    // The pair's identity, kept when the bodies go, so a record still compares after its bodies died.
    const void* other_ = nullptr;
    const void* this_ = nullptr;
};

} // namespace KeloLib::KeloAds::CrossPromotion
