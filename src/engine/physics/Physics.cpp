/*
 * Forwards each static call to the PhysicsWorld of the current engine, looked up anew on each
 * call, so no pointer is kept here. The ray overloads funnel down: those taking a Ray unpack it,
 * those without a hit or results argument supply a local one, and one Raycast and one RaycastAll
 * reach the world. Without a world, setters do nothing and queries return false, zero, an empty
 * list or a default.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// The flag is static, so the error is logged once per process however many calls come up without a
// world. Callers still have to test the result for null.
PhysicsWorld* World() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) {
        static bool told = false;
        if (!told) Log::Error("Physics used without a PhysicsWorld in the engine");
        told = true;
    }
    return w;
}

} // namespace

Vector3 Physics::gravity() {
    PhysicsWorld* w = World();
    // The fallback is ordinary downward gravity rather than zero, so code that divides by its
    // length still gets a usable number.
    return w ? w->gravity() : Vector3(0, -9.81f, 0);
}

void Physics::setGravity(const Vector3& gravity) {
    if (PhysicsWorld* w = World()) w->setGravity(gravity);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, bool hitTriggers) {
    PhysicsWorld* w = World();
    return w && w->Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                      bool hitTriggers) {
    // The hit is filled and dropped; the world still looks for the closest one, so this overload
    // costs as much as the one above.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask, bool hitTriggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, hitTriggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, bool hitTriggers) {
    RaycastHit hit;
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            std::uint32_t layerMask, bool hitTriggers) {
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, hits, maxDistance, layerMask, hitTriggers);
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                            bool hitTriggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, hitTriggers);
}

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                        float maxDistance, std::uint32_t layerMask, bool hitTriggers) {
    // Cleared before the world is looked up, so a reused vector holds no old hits even when there
    // is no world.
    results.clear();
    PhysicsWorld* w = World();
    return w ? w->RaycastAll(origin, direction, results, maxDistance, layerMask, hitTriggers) : 0;
}

int Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance, std::uint32_t layerMask,
                        bool hitTriggers) {
    return RaycastAll(ray.origin, ray.direction, results, maxDistance, layerMask, hitTriggers);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* w = World()) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* w = World();
    // Without a world the answer is false, that is, "not ignored".
    return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = World()) w->SyncTransforms();
}

bool Physics::autoSyncTransforms() {
    PhysicsWorld* w = World();
    return w && w->autoSyncTransforms();
}

void Physics::setAutoSyncTransforms(bool on) {
    if (PhysicsWorld* w = World()) w->setAutoSyncTransforms(on);
}

} // namespace engine
