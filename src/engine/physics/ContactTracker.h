#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

#include <cstdint>
#include <vector>

class btCollisionDispatcher;

namespace engine {

class Collider;
class GameObject;
class PhysicsWorld;
class Rigidbody;

// The physics world's contact book-keeping: after each step it reads Bullet's manifolds, merges the points
// of each collider pair (a pair may span several manifolds), diffs the touching pairs against the last step
// and sends enter/stay/exit. Buffers are kept between steps, so a steady scene allocates nothing.
class ContactTracker {
public:
    explicit ContactTracker(PhysicsWorld& world);

    // Reads the manifolds of the step that just ran.
    void Collect(btCollisionDispatcher& dispatcher);
    // Sends exits, enters and stays for what Collect found.
    void Dispatch();
    // A collider leaves the world: its touching pairs end. The exits wait in a queue until FlushExits.
    void QueueExits(Collider& collider);
    // Sends the queued exits, unless a dispatch is running (it flushes them when it ends).
    void FlushExits();
    bool dispatching() const { return dispatching_; }
    int pairCount() const { return static_cast<int>(pairs_.size()); }

    // Points closer than this count as touching. Zero would flicker on resting contacts.
    static constexpr float kTouchDistance = 0.01f;

private:
    struct Point {
        std::uint64_t key;
        Collider* a; // lower id
        Collider* b;
        Vector3 point;
        Vector3 normal; // from b towards a
        float separation;
        float impulse;
    };
    struct Pair {
        std::uint64_t key;
        Collider* a;
        Collider* b;
        std::uint32_t first;
        std::uint32_t count;
        bool trigger;
        bool announced; // enter was sent, so an exit is owed
        bool dead;      // removed during a dispatch; dropped when it ends
    };
    // An ended pair; weak references, so a collider gone in between is noticed.
    struct Ended {
        Ref<Collider> a;
        Ref<Collider> b;
        Ref<Rigidbody> bodyA; // bodies at the time the pair ended
        Ref<Rigidbody> bodyB;
        bool trigger;
    };

    enum class Phase { Enter, Stay };
    static Ended MakeEnded(const Pair& pair);
    void Deliver(const Pair& pair, Phase phase);
    void DeliverExit(const Ended& ended);
    void FillCollision(Collision& out, Collider& self, Collider& other, const Pair& pair, bool selfIsA) const;
    void FillExit(Collision& out, Collider& other, Rigidbody* otherBody) const;
    static bool Receives(GameObject& object);
    template <class Fn> void SendToSide(Collider& side, Rigidbody* body, Fn&& fn);

    PhysicsWorld& world_;
    std::vector<Point> points_;
    std::vector<Pair> pairs_; // touching after the last step, sorted by key
    std::vector<Pair> next_;
    std::vector<Ended> ended_;
    std::vector<Ended> pendingExits_;
    Collision collision_;
    Collision exitCollision_;
    bool dispatching_ = false;
};

} // namespace engine
