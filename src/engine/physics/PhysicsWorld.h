#pragma once
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/physics/RaycastHit.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Collider;
class ContactTracker;
class GameObject;
class Rigidbody;
class WheelCollider;

// The Bullet world as an engine subsystem: add one to the engine (engine.Add(std::make_unique<PhysicsWorld>())).
// Each fixed step (after FixedUpdate): static colliders and kinematic bodies whose transform changed move to
// it, wheels push their bodies, one Bullet step of exactly dt runs (no substeps), dynamic bodies write their
// pose to their transform, then contacts are collected and dispatched: enter/stay/exit per collider pair,
// found by diffing the pairs whose manifolds hold a point no further apart than 0.01 m.
// Callbacks only run after the step, to every awake component of the collider's object and of its body's
// object, if active and not queued for destruction. Removing a collider (disable, deactivate, destroy) sends
// exit for the pairs it was touching at once; during a dispatch those exits wait until it ends.
// Layer collision rules apply to contacts and triggers; a body's solid response uses its own object's layer.
// Add the PhysicsWorld before building scenes: colliders only join a world that exists when they enable.
class PhysicsWorld : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running engine's physics world; nullptr when there is no engine or it has none.
    static PhysicsWorld* Current();

    void FixedStep(float dt) override;
    // The whole fixed step described above (FixedStep calls it; tests may too).
    void Step(float dt);

    Vector3 gravity() const { return gravity_; }
    void setGravity(const Vector3& gravity);

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // Layers that collide with `layer`.
    std::uint32_t CollisionMask(int layer) const;
    bool LayersCollide(int layerA, int layerB) const;

    // Nearest hit along the ray within maxDistance; `direction` need not be unit length.
    // Rays starting inside a collider do not hit it.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                 std::uint32_t layerMask, bool hitTriggers);
    // Every hit, nearest first, written into `hits` (cleared first; its capacity is reused). Returns the count.
    int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits, float maxDistance,
                   std::uint32_t layerMask, bool hitTriggers);

    // Moves static colliders and kinematic bodies to transforms changed since the last sync. Queries do it
    // once per frame by themselves (every query when autoSyncTransforms is on).
    void SyncTransforms();
    bool autoSyncTransforms() const { return autoSync_; }
    void setAutoSyncTransforms(bool on) { autoSync_ = on; }

    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    // Touching pairs after the last step.
    int contactPairCount() const;
    bool inDispatch() const;
    btDiscreteDynamicsWorld& bullet() { return *dynamics_; }

    // Rays cast since the world was made, for benchmarks that repeat a race's work: queries (Raycast,
    // RaycastAll) with their summed length, and wheels' suspension rays.
    struct RayCounts {
        std::uint64_t queries = 0;
        double queryMetres = 0;
        std::uint64_t wheelRays = 0;
    };
    const RayCounts& rayCounts() const { return rayCounts_; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class WheelCollider;
    friend class ContactTracker;
    struct Filter;
    struct RayQuery;

    // Registration, called by the components' OnEnable/OnDisable.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void RebuildCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void RefreshBodyMode(Rigidbody& rb);
    void AddWheel(WheelCollider& w);
    void RemoveWheel(WheelCollider& w);

    // Homes: a collider lives in its body's compound (solid), in an object following its body (trigger), or
    // in an object of its own (static).
    Rigidbody* NearestBody(const GameObject& object) const;
    void Home(Collider& c, bool rebuildBody);
    void Detach(Collider& c, bool rebuildBody);
    void CreateObject(Collider& c);
    void BuildShape(Collider& c);
    // A static collider's shape fitted to a new scale without a new shape or object; false when it needs them.
    bool RescaleInPlace(Collider& c, const Vector3& scale);
    void RebuildBody(Rigidbody& rb);
    void AddBodyToBullet(Rigidbody& rb);
    void RemoveBodyFromBullet(Rigidbody& rb);
    void PlaceAttachedTriggers(Rigidbody& rb);
    void SyncBody(Rigidbody& rb, bool teleport);
    static Collider* ColliderOf(const btCollisionObject& object, int childIndex);
    static Rigidbody* OwnerBody(const btCollisionObject& object);
    static int LayerOf(const btCollisionObject& object);
    void ColliderPose(const Collider& c, Vector3& position, Quaternion& rotation) const;
    void WakeBodiesNear(const btCollisionObject& object);
    void RefreshProxy(btCollisionObject& object);
    void RefilterAll();

    void SyncIfStale();
    void SimulateWheels(float dt);
    void WriteBack();
    void Cast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
              bool hitTriggers, const Rigidbody* ignore, RaycastHit* closest, std::vector<RaycastHit>* all,
              bool& found) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<ContactTracker> contacts_;

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<WheelCollider*> wheels_;
    std::vector<Rigidbody*> wheelBodies_; // per wheel, this step
    std::array<std::uint32_t, 32> layerMatrix_{};
    Vector3 gravity_{0, -9.81f, 0};
    float lastDt_ = 0.02f;
    std::uint64_t syncedFrame_ = ~0ull;
    bool autoSync_ = false;
    bool stepping_ = false;
    mutable RayCounts rayCounts_;
};

} // namespace engine
