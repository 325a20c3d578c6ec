#pragma once
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

// The object a contact is "with": the body a collider belongs to (cars carry their colliders on
// children), or the collider's own object when it is static.
inline engine::GameObject& ContactObject(engine::Collider& collider) {
    if (engine::Rigidbody* body = collider.attachedRigidbody()) return body->gameObject();
    return collider.gameObject();
}
