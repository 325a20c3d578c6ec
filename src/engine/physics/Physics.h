#pragma once
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

// Static front of the running engine's PhysicsWorld. Without one, queries return nothing and log once.
// Ray directions need not be unit length; hits are sorted nearest first; a ray starting inside a collider
// does not hit that collider. hitTriggers = false skips trigger colliders.
class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vector3 gravity();
    static void setGravity(const Vector3& gravity);

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Infinity,
                        std::uint32_t layerMask = Layers::DefaultRaycastMask, bool hitTriggers = true);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        std::uint32_t layerMask = Layers::DefaultRaycastMask, bool hitTriggers = true);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        std::uint32_t layerMask = Layers::DefaultRaycastMask, bool hitTriggers = true);
    static bool Raycast(const Ray& ray, float maxDistance = Infinity,
                        std::uint32_t layerMask = Layers::DefaultRaycastMask, bool hitTriggers = true);

    // Allocates the result; the overloads taking `results` reuse the caller's vector and return the count.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Infinity,
                                              std::uint32_t layerMask = Layers::DefaultRaycastMask,
                                              bool hitTriggers = true);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              std::uint32_t layerMask = Layers::DefaultRaycastMask,
                                              bool hitTriggers = true);
    static int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                          float maxDistance = Infinity, std::uint32_t layerMask = Layers::DefaultRaycastMask,
                          bool hitTriggers = true);
    static int RaycastAll(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance = Infinity,
                          std::uint32_t layerMask = Layers::DefaultRaycastMask, bool hitTriggers = true);

    // Layer collision matrix (symmetric): ignored pairs neither touch nor report contacts or triggers.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static void SyncTransforms();
    static bool autoSyncTransforms();
    static void setAutoSyncTransforms(bool on);
};

} // namespace engine
