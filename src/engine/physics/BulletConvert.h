#pragma once
// Conversions between the engine's glm types and Bullet's. Internal to the physics folder.
#include "engine/core/Math.h"

#include <btBulletDynamicsCommon.h>

namespace engine::bullet {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// What a btCollisionObject's user pointer holds (its user index says which).
enum ObjectKind : int {
    kColliderObject = 1, // a Collider: static, or a trigger following its body
    kBodyObject = 2,     // a Rigidbody with its compound shape
};

} // namespace engine::bullet
