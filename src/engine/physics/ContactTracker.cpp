/*
 * Turns Bullet's contact points into enter, stay and exit callbacks on components. Collect groups
 * the points of a step into one pair per two colliders and compares the sorted pairs with those of
 * the step before; Dispatch then delivers exits first, then enters and stays. QueueExits marks the
 * pairs of a collider dead, and FlushExits delivers their exits and erases them, but not while a
 * dispatch is running. Pairs index into points_, so both must come from the same Collect.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine {

using namespace bullet;

ContactTracker::ContactTracker(PhysicsWorld& world) : world_(world) {
    // Starting capacities, not limits; the buffers are reused from step to step to avoid
    // allocation.
    points_.reserve(512);
    pairs_.reserve(128);
    next_.reserve(128);
    ended_.reserve(32);
    pendingExits_.reserve(16);
    collision_.contacts.reserve(8);
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
    points_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject& o0 = *m->getBody0();
        const btCollisionObject& o1 = *m->getBody1();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // Bullet also keeps points of shapes that are near but not touching, with a positive
            // distance.
            if (p.getDistance() > kTouchDistance) continue;
            Collider* c0 = PhysicsWorld::ColliderOf(o0, p.m_index0);
            Collider* c1 = PhysicsWorld::ColliderOf(o1, p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // Children of a body may sit on layers its own (broadphase) layer does not tell about.
            if (!world_.LayersCollide(c0->gameObject().layer(), c1->gameObject().layer())) continue;
            // The lower id becomes side a whichever way round Bullet reports the two, so a pair
            // keeps its key from step to step.
            const bool swap = c0->id_ > c1->id_;
            Point r;
            r.a = swap ? c1 : c0;
            r.b = swap ? c0 : c1;
            // Ids 3 and 7 give 3 in the upper half and 7 in the lower, unique to these two
            // colliders.
            r.key = (static_cast<std::uint64_t>(r.a->id_) << 32) | r.b->id_;
            r.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
            // Bullet's normal lies on body 1 and points towards body 0.
            Vector3 normal = FromBt(p.m_normalWorldOnB);
            // Stored pointing towards a. After a swap a is Bullet's body 1, so the sign turns.
            r.normal = swap ? -normal : normal;
            r.separation = p.getDistance();
            r.impulse = p.getAppliedImpulse();
            points_.push_back(r);
        }
    }
    // Brings the points of a pair together even when they come from different manifolds.
    std::sort(points_.begin(), points_.end(), [](const Point& x, const Point& y) { return x.key < y.key; });

    next_.clear();
    for (size_t i = 0; i < points_.size();) {
        // i to j is a run of equal keys: keys 5, 5, 9 give one pair with first 0 and count 2, and
        // one with first 2 and count 1.
        size_t j = i;
        while (j < points_.size() && points_[j].key == points_[i].key) ++j;
        Pair pair;
        pair.key = points_[i].key;
        pair.a = points_[i].a;
        pair.b = points_[i].b;
        pair.first = static_cast<std::uint32_t>(i);
        pair.count = static_cast<std::uint32_t>(j - i);
        pair.trigger = pair.a->isTrigger() || pair.b->isTrigger();
        pair.announced = false;
        pair.dead = false;
        next_.push_back(pair);
        i = j;
    }

    // Diff against the last step: both lists are sorted by key.
    ended_.clear();
    // Walks both lists at once: old keys 2, 5 against new keys 5, 8 end 2, carry 5 over and begin
    // 8.
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < next_.size()) {
        if (j == next_.size() || (i < pairs_.size() && pairs_[i].key < next_[j].key)) {
            // No exit for a pair that never had its enter, nor for a dead one, whose exit
            // QueueExits has already taken care of.
            const Pair& old = pairs_[i++];
            if (old.announced && !old.dead) ended_.push_back(MakeEnded(old));
        } else if (i == pairs_.size() || next_[j].key < pairs_[i].key) {
            next_[j++].announced = false;
        } else {
            const Pair& old = pairs_[i++];
            Pair& now = next_[j++];
            if (old.trigger != now.trigger) {
                // isTrigger flipped while touching: the old kind of contact ends, the new one begins.
                if (old.announced && !old.dead) ended_.push_back(MakeEnded(old));
                now.announced = false;
            } else {
                // Decides between stay and enter in Dispatch. A dead pair found touching again
                // starts afresh with an enter.
                now.announced = old.announced && !old.dead;
            }
        }
    }
    pairs_.swap(next_);
}

// Holds Refs because a callback may destroy either side before the exit is delivered, and records
// the bodies now because the colliders may be detached by then.
ContactTracker::Ended ContactTracker::MakeEnded(const Pair& pair) {
    Ended e;
    e.a = Ref<Collider>(pair.a);
    e.b = Ref<Collider>(pair.b);
    e.bodyA = Ref<Rigidbody>(pair.a->attachedRigidbody());
    e.bodyB = Ref<Rigidbody>(pair.b->attachedRigidbody());
    e.trigger = pair.trigger;
    return e;
}

void ContactTracker::Dispatch() {
    dispatching_ = true;
    // Exits first, so an object moving from one volume into the next hears them in that order.
    for (size_t i = 0; i < ended_.size(); ++i) DeliverExit(ended_[i]);
    // Callbacks only mark pairs dead (never erase), so indices into pairs_ stay valid throughout.
    for (size_t i = 0; i < pairs_.size(); ++i) {
        if (pairs_[i].dead) continue;
        if (!pairs_[i].announced) {
            // Set before the callbacks run: if one of them removes a collider, QueueExits must
            // find the pair announced to queue its exit.
            pairs_[i].announced = true;
            Deliver(pairs_[i], Phase::Enter);
        } else {
            Deliver(pairs_[i], Phase::Stay);
        }
    }
    ended_.clear();
    // Has to be cleared first, since FlushExits returns at once while it is set.
    dispatching_ = false;
    FlushExits();
}

// Reads the attached bodies, so call it while the collider is still linked to its body; otherwise
// components on the body's object miss the exit. Nothing is delivered until FlushExits.
void ContactTracker::QueueExits(Collider& collider) {
    for (Pair& p : pairs_) {
        if (p.dead || (p.a != &collider && p.b != &collider)) continue;
        p.dead = true;
        if (p.announced) pendingExits_.push_back(MakeEnded(p));
    }
}

void ContactTracker::FlushExits() {
    // During a dispatch the exits just wait: Dispatch flushes when it ends, and a flush already
    // running reaches them in its own loop.
    if (dispatching_) return;
    dispatching_ = true;
    // Exit callbacks may remove more colliders; their exits join the queue and go in this same loop.
    for (size_t i = 0; i < pendingExits_.size(); ++i) {
        // Copied, because a callback that queues more exits can make the vector reallocate.
        Ended e = pendingExits_[i];
        DeliverExit(e);
    }
    pendingExits_.clear();
    dispatching_ = false;
    // Dead pairs are erased only here, once no loop is holding an index into pairs_.
    std::erase_if(pairs_, [](const Pair& p) { return p.dead; });
}

bool ContactTracker::Receives(GameObject& object) {
    if (!object.alive() || !object.activeInHierarchy()) return false;
    // Starts at the object itself and climbs, so a queued destruction of any ancestor silences it
    // too.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (t->gameObject().destroyQueued()) return false;
    return true;
}

// The collider's own object hears first, then the body's object if it is a different one, so no
// component is called twice. Receives is asked again for the second, as the first callbacks may
// have switched it off.
template <class Fn> void ContactTracker::SendToSide(Collider& side, Rigidbody* body, Fn&& fn) {
    GameObject& own = side.gameObject();
    GameObject* bodyObject = body ? &body->gameObject() : nullptr;
    if (Receives(own)) own.ForEachAwakeComponent(fn);
    if (bodyObject && bodyObject != &own && Receives(*bodyObject)) bodyObject->ForEachAwakeComponent(fn);
}

namespace {

// Velocity of a point on a turning body: spinning at (0, 0, 2), a point at (1, 0, 0) from the
// centre adds (0, 2, 0) to the linear velocity.
Vector3 PointVelocity(const Rigidbody* rb, const Vector3& point, const Vector3& linear, const Vector3& angular,
                      const Vector3& center) {
    if (!rb) return Vector3(0);
    return linear + glm::cross(angular, point - center);
}

} // namespace

void ContactTracker::FillCollision(Collision& out, Collider& self, Collider& other, const Pair& pair,
                                   bool selfIsA) const {
    Rigidbody* otherBody = other.attachedRigidbody();
    Rigidbody* selfBody = self.attachedRigidbody();
    out.collider = &other;
    out.rigidbody = otherBody;
    out.gameObject = &other.gameObject();
    out.transform = otherBody ? &otherBody->transform() : &other.transform();
    out.contacts.clear();
    out.impulse = Vector3(0);
    // Points are stored from a's view, so b gets normals and impulses with the sign turned.
    const float sign = selfIsA ? 1.f : -1.f;
    Vector3 mean(0);
    for (std::uint32_t k = pair.first; k < pair.first + pair.count; ++k) {
        const Point& pt = points_[k];
        ContactPoint cp;
        cp.point = pt.point;
        cp.normal = pt.normal * sign;
        cp.thisCollider = &self;
        cp.otherCollider = &other;
        cp.separation = pt.separation;
        out.contacts.push_back(cp);
        out.impulse += cp.normal * pt.impulse;
        mean += pt.point;
    }
    // Relative velocity is taken at the average contact point; the lower bound of 1 rules out a
    // division by zero.
    mean /= static_cast<float>(std::max<std::uint32_t>(pair.count, 1));
    Vector3 vOther = otherBody ? PointVelocity(otherBody, mean, otherBody->preStepVelocity_,
                                               otherBody->preStepAngularVelocity_, otherBody->preStepCenter_)
                               : Vector3(0);
    Vector3 vSelf = selfBody ? PointVelocity(selfBody, mean, selfBody->preStepVelocity_,
                                             selfBody->preStepAngularVelocity_, selfBody->preStepCenter_)
                             : Vector3(0);
    out.relativeVelocity = vOther - vSelf;
}

// Takes the body from the exit record, as the collider may no longer be attached to it.
void ContactTracker::FillExit(Collision& out, Collider& other, Rigidbody* otherBody) const {
    out.collider = &other;
    out.rigidbody = otherBody;
    out.gameObject = &other.gameObject();
    out.transform = otherBody ? &otherBody->transform() : &other.transform();
    out.contacts.clear();
    out.impulse = Vector3(0);
    out.relativeVelocity = Vector3(0);
}

void ContactTracker::Deliver(const Pair& pair, Phase phase) {
    Collider& a = *pair.a;
    Collider& b = *pair.b;
    if (pair.trigger) {
        if (phase == Phase::Enter) {
            SendToSide(a, a.attachedRigidbody(), [&](Component& c) { c.OnTriggerEnter(b); });
            SendToSide(b, b.attachedRigidbody(), [&](Component& c) { c.OnTriggerEnter(a); });
        } else {
            SendToSide(a, a.attachedRigidbody(), [&](Component& c) { c.OnTriggerStay(b); });
            SendToSide(b, b.attachedRigidbody(), [&](Component& c) { c.OnTriggerStay(a); });
        }
        return;
    }
    FillCollision(collision_, a, b, pair, true);
    if (phase == Phase::Enter)
        SendToSide(a, a.attachedRigidbody(), [&](Component& c) { c.OnCollisionEnter(collision_); });
    else
        SendToSide(a, a.attachedRigidbody(), [&](Component& c) { c.OnCollisionStay(collision_); });
    // Refilled for b's view. Both sides share collision_, so what a's callbacks were given is
    // overwritten here.
    FillCollision(collision_, b, a, pair, false);
    if (phase == Phase::Enter)
        SendToSide(b, b.attachedRigidbody(), [&](Component& c) { c.OnCollisionEnter(collision_); });
    else
        SendToSide(b, b.attachedRigidbody(), [&](Component& c) { c.OnCollisionStay(collision_); });
}

void ContactTracker::DeliverExit(const Ended& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return; // one side is gone for good (destroyed at once from a callback)
    Rigidbody* ra = e.bodyA.get();
    Rigidbody* rb = e.bodyB.get();
    if (e.trigger) {
        SendToSide(*a, ra, [&](Component& c) { c.OnTriggerExit(*b); });
        SendToSide(*b, rb, [&](Component& c) { c.OnTriggerExit(*a); });
        return;
    }
    FillExit(exitCollision_, *b, rb);
    SendToSide(*a, ra, [&](Component& c) { c.OnCollisionExit(exitCollision_); });
    FillExit(exitCollision_, *a, ra);
    SendToSide(*b, rb, [&](Component& c) { c.OnCollisionExit(exitCollision_); });
}

} // namespace engine
