#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsAllocator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>

namespace engine {

using namespace bullet;

namespace {

// Bullet multiplies the two sides' friction; this gives 0.6 for a pair, the usual default material.
constexpr float kFriction = 0.7746f;
// Rays longer than this are cut (an "infinite" ray still has to end for the broadphase).
constexpr float kMaxRayDistance = 1e6f;
// Below this speed (m/s, rad/s) for two seconds a body falls asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// A kinematic body moved further than this in one step was teleported, not driven.
constexpr float kTeleportDistance = 10.f;
// Up to this many objects a ray checks each one's box instead of walking the broadphase tree.
constexpr int kTreeRayObjects = 128;
// Contact manifolds and pair algorithms kept ready (see the constructor).
constexpr int kManifoldPool = 256;
constexpr int kAlgorithmPool = 256;

// The sign is dropped, so a mirrored object with scale (-2, 1, 1) gets the same shape as one with
// (2, 1, 1).
Vector3 AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }

// The tolerance is 1e-5 for components up to 1 and grows with the scale above that: at 100, a
// difference of 0.001 still counts as the same. Rounding in a chain of parents therefore does not
// cause rebuilds.
bool SameScale(const Vector3& a, const Vector3& b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), Vector3(1e-5f) * glm::max(Vector3(1), glm::abs(a))));
}

} // namespace

// Our pair rules replace Bullet's group/mask test: something must move (a body on one side), a body never
// meets its own trigger, and the layer matrix decides. Kinematic and static objects still get a group and a
// mask of their own, so Bullet's own queries classify them right.
struct PhysicsWorld::Filter : btOverlapFilterCallback {
    // Must be set before the pair cache can call the filter; the world's constructor does so right
    // after making it.
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        Rigidbody* ra = OwnerBody(*a);
        Rigidbody* rb = OwnerBody(*b);
        if (!ra && !rb) return false;
        // Equal owners can't mean two nulls here, because the line above has already dealt with
        // those.
        if (ra == rb) return false;
        return world->LayersCollide(LayerOf(*a), LayerOf(*b));
    }
};

// Exact ray tests against our boxes and spheres, with Bullet's broadphase picking the candidates. Exact maths
// in each shape's frame keeps long road boxes accurate, where Bullet's GJK ray test drifts.
struct PhysicsWorld::RayQuery : btBroadphaseRayCallback {
    // The direction has to be unit length, as Cast makes it, since distances along the ray are
    // taken as world units. Either closest or all must be set: Test writes to closest if there is
    // one and to all otherwise.
    Vector3 origin{0};
    Vector3 direction{0};
    float maxDistance = 0;
    std::uint32_t mask = 0;
    bool hitTriggers = true;
    const Rigidbody* ignore = nullptr;
    RaycastHit* closest = nullptr;
    std::vector<RaycastHit>* all = nullptr;
    bool found = false;

    // A body's proxy stands for its whole compound, so each child is tested at body pose times
    // child pose. Triggers riding on a body have proxies of their own and arrive through the first
    // branch, which is why the ignored body is compared there too, through body_.
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == kColliderObject) {
            auto* c = static_cast<Collider*>(object->getUserPointer());
            if (!ignore || c->body_ != ignore) Test(*c, object->getWorldTransform());
        } else if (object->getUserIndex() == kBodyObject) {
            auto* rb = static_cast<Rigidbody*>(object->getUserPointer());
            if (rb == ignore) return true;
            const btCompoundShape& cs = *rb->compound_;
            for (int i = 0; i < cs.getNumChildShapes(); ++i) {
                auto* c = static_cast<Collider*>(cs.getChildShape(i)->getUserPointer());
                if (c) Test(*c, object->getWorldTransform() * cs.getChildTransform(i));
            }
        }
        return true;
    }

    void Test(Collider& c, const btTransform& pose) {
        if (c.isTrigger_ && !hitTriggers) return;
        if (!(mask & Layers::Mask(c.gameObject().layer()))) return;
        // The pose holds only rotation and translation, so a distance measured in the shape's
        // frame is also the world distance. The scale is no part of the pose and is passed to
        // IntersectLocal separately.
        btTransform inv = pose.inverse();
        Vector3 localOrigin = FromBt(inv * ToBt(origin));
        Vector3 localDir = FromBt(inv.getBasis() * ToBt(direction));
        // In a closest-hit query the limit shrinks with each hit: after one at 12 m, the next
        // shape is asked for a hit within 12 m. Candidates may come in any order, and closest is
        // overwritten without comparing distances, so this relies on IntersectLocal refusing hits
        // beyond the limit. When collecting all hits the limit stays at maxDistance.
        float limit = closest && found ? closest->distance : maxDistance;
        float distance = 0;
        Vector3 normal(0);
        if (!c.IntersectLocal(localOrigin, localDir, c.scale_, limit, distance, normal)) return;
        RaycastHit h;
        h.distance = distance;
        h.point = origin + direction * distance;
        h.normal = FromBt(pose.getBasis() * ToBt(normal));
        h.collider = &c;
        h.rigidbody = c.body_;
        // A hit on a part of a body reports the body's transform, while h.collider still names the
        // part that was struck.
        h.transform = c.body_ ? &c.body_->transform() : &c.transform();
        if (closest)
            *closest = h;
        else
            all->push_back(h);
        found = true;
    }
};

namespace {
// Bumped whenever a world is made or goes, so a cached answer of Current() is never a stale one.
std::uint64_t worldsGeneration = 0;
} // namespace

PhysicsWorld::PhysicsWorld() {
    ++worldsGeneration;
    PhysicsAllocator::Install();
    // Bullet's pools default to 4,096 contact manifolds and pair algorithms (4.4 MB); a race has 6-7
    // touching pairs and a few dozen overlapping boxes. A pool that runs dry takes more from the
    // physics allocator, so a busier scene only costs a little speed.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    auto dbvt = std::make_unique<btDbvtBroadphase>();
    // With dozens of kinematic cars moving every step, one tree-against-tree pass in the step beats a tree
    // query per moved box (about 10% of the step).
    dbvt->m_deferedcollide = true;
    broadphase_ = std::move(dbvt);
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    dynamics_->setGravity(ToBt(gravity_));
    // Static objects sleep and are re-boxed by hand when they move; the rest are updated by the step.
    dynamics_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<Filter>();
    filter_->world = this;
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    layerMatrix_.fill(0xffffffffu);
    contacts_ = std::make_unique<ContactTracker>(*this);
    colliders_.reserve(256);
    bodies_.reserve(64);
    wheels_.reserve(16);
    wheelBodies_.reserve(16);
}

PhysicsWorld::~PhysicsWorld() {
    ++worldsGeneration;
    // Normally every component has left already (the world of objects goes first); this covers the rest.
    for (Rigidbody* rb : bodies_) {
        dynamics_->removeRigidBody(rb->body_.get());
        rb->body_.reset();
        rb->compound_.reset();
        rb->colliders_.clear();
        rb->world_ = nullptr;
        rb->worldIndex_ = -1;
    }
    for (Collider* c : colliders_) {
        if (c->object_) dynamics_->removeCollisionObject(c->object_.get());
        c->object_.reset();
        c->shape_.reset();
        c->body_ = nullptr;
        c->world_ = nullptr;
        c->worldIndex_ = -1;
    }
    for (WheelCollider* w : wheels_) {
        w->world_ = nullptr;
        w->worldIndex_ = -1;
    }
    contacts_.reset();
}

PhysicsWorld* PhysicsWorld::Current() {
    // Asked hundreds of times a frame (every collider, ray and wheel); the engine's lookup by type
    // is a dynamic_cast over its subsystems, so the answer is kept while neither engine nor world changes.
    static const Engine* cachedEngine = nullptr;
    static PhysicsWorld* cachedWorld = nullptr;
    static std::uint64_t cachedGeneration = 0;
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    if (e != cachedEngine || cachedGeneration != worldsGeneration || !cachedWorld) {
        cachedEngine = e;
        cachedGeneration = worldsGeneration;
        cachedWorld = e->Get<PhysicsWorld>();
    }
    return cachedWorld;
}

void PhysicsWorld::setGravity(const Vector3& gravity) {
    gravity_ = gravity;
    dynamics_->setGravity(ToBt(gravity));
    for (Rigidbody* rb : bodies_)
        if (!rb->isKinematic_) rb->body_->activate(true);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layers must be 0-31 (got " + std::to_string(a) + ", " + std::to_string(b) +
                   ")");
        return;
    }
    std::uint32_t before = layerMatrix_[static_cast<size_t>(a)];
    if (ignore) {
        layerMatrix_[static_cast<size_t>(a)] &= ~(1u << b);
        layerMatrix_[static_cast<size_t>(b)] &= ~(1u << a);
    } else {
        layerMatrix_[static_cast<size_t>(a)] |= 1u << b;
        layerMatrix_[static_cast<size_t>(b)] |= 1u << a;
    }
    if (before != layerMatrix_[static_cast<size_t>(a)]) RefilterAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !LayersCollide(a, b); }

// A layer outside 0-31 gets an empty mask, so as the first argument of LayersCollide it meets
// nothing, and GetIgnoreLayerCollision reports it as ignored.
std::uint32_t PhysicsWorld::CollisionMask(int layer) const {
    return layer >= 0 && layer < 32 ? layerMatrix_[static_cast<size_t>(layer)] : 0u;
}

// One row is enough to look at, because IgnoreLayerCollision writes both.
bool PhysicsWorld::LayersCollide(int a, int b) const { return (CollisionMask(a) & Layers::Mask(b)) != 0; }

int PhysicsWorld::contactPairCount() const { return contacts_->pairCount(); }
bool PhysicsWorld::inDispatch() const { return contacts_->dispatching(); }

// ---- object kinds ---------------------------------------------------------------------------------------

Collider* PhysicsWorld::ColliderOf(const btCollisionObject& object, int childIndex) {
    if (object.getUserIndex() == kColliderObject) return static_cast<Collider*>(object.getUserPointer());
    if (object.getUserIndex() != kBodyObject) return nullptr;
    auto* rb = static_cast<Rigidbody*>(object.getUserPointer());
    const btCompoundShape& cs = *rb->compound_;
    // For a compound the child index picks the collider. An index out of range, such as -1, is
    // accepted only when there is a single child and so no doubt; otherwise the result is null and
    // the caller has to cope with that.
    int n = cs.getNumChildShapes();
    if (childIndex < 0 || childIndex >= n) {
        if (n != 1) return nullptr;
        childIndex = 0;
    }
    return static_cast<Collider*>(cs.getChildShape(childIndex)->getUserPointer());
}

// For a trigger riding on a body this gives that body; for a collider without a body it gives
// null, which Filter reads as "cannot move".
Rigidbody* PhysicsWorld::OwnerBody(const btCollisionObject& object) {
    if (object.getUserIndex() == kBodyObject) return static_cast<Rigidbody*>(object.getUserPointer());
    if (object.getUserIndex() == kColliderObject) return static_cast<Collider*>(object.getUserPointer())->body_;
    return nullptr;
}

// A body counts with the layer of its own game object, so a child collider on another layer does
// not change what the compound collides with. Ray casts differ: RayQuery::Test looks at the layer
// of the collider itself.
int PhysicsWorld::LayerOf(const btCollisionObject& object) {
    if (object.getUserIndex() == kBodyObject)
        return static_cast<Rigidbody*>(object.getUserPointer())->gameObject().layer();
    if (object.getUserIndex() == kColliderObject)
        return static_cast<Collider*>(object.getUserPointer())->gameObject().layer();
    return 0;
}

// ---- registration ---------------------------------------------------------------------------------------

Rigidbody* PhysicsWorld::NearestBody(const GameObject& object) const {
    // The world's own few bodies, not a dynamic_cast over every component up the hierarchy: this runs
    // for every collider that moved, every step.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const GameObject* owner = &t->gameObject();
        for (Rigidbody* rb : bodies_)
            if (&rb->gameObject() == owner && rb->body_) return rb;
    }
    return nullptr;
}

void PhysicsWorld::ColliderPose(const Collider& c, Vector3& position, Quaternion& rotation) const {
    const Transform& t = c.transform();
    // The centre goes through the full transform, scale included, while the rotation is passed on
    // without scale; the scale is built into the shape instead.
    position = t.TransformPoint(c.center_);
    rotation = t.rotation();
}

// On false nothing has been recorded and the caller must rebuild the collider. On true only the
// shape has changed: the caller still has to set the pose and update the bounds, as SyncTransforms
// does.
bool PhysicsWorld::RescaleInPlace(Collider& c, const Vector3& scale) {
    if (c.body_ || !c.object_ || !c.shape_) return false; // a body's part: its compound and mass change too
    const Vector3 s = glm::max(scale, Vector3(1e-6f));
    if (!c.RescaleShape(*c.shape_, s)) return false;
    c.scale_ = s;
    return true;
}

// Assigning shape_ frees the old shape, so no compound or collision object may still point at it;
// Detach or RemoveBody has to come first. The floor of 1e-6 keeps an object scaled to 0 from
// giving a shape without any size. The user pointer is how ColliderOf and RayQuery get from a
// compound's child back to its collider.
void PhysicsWorld::BuildShape(Collider& c) {
    c.scale_ = glm::max(AbsScale(c.transform()), Vector3(1e-6f));
    c.shape_ = c.CreateShape(c.scale_);
    c.shape_->setUserPointer(&c);
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    c.worldIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    Home(c, true);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.world_ != this) return;
    // Queued first, because a pair's end records the bodies of that moment and Detach clears
    // body_. The exits are flushed as the last step, when the collider is completely out of the
    // world, since callbacks may run arbitrary game code.
    contacts_->QueueExits(c);
    int index = c.worldIndex_;
    // The last collider fills the gap, so removal takes constant time but changes the order. If c
    // is itself the last, it is copied onto itself and then popped.
    Collider* last = colliders_.back();
    colliders_[static_cast<size_t>(index)] = last;
    last->worldIndex_ = index;
    colliders_.pop_back();
    // Detach still needs the shape, to take it out of the compound or to find the bodies around
    // it, so the shape is freed afterwards.
    Detach(c, true);
    c.shape_.reset();
    c.world_ = nullptr;
    c.worldIndex_ = -1;
    contacts_->FlushExits();
}

void PhysicsWorld::RebuildCollider(Collider& c) {
    if (c.world_ != this) return;
    Rigidbody* old = c.body_;
    // The old body is not rebuilt yet. If the collider comes back to it, Home rebuilds it once; if
    // not, the check at the end does.
    Detach(c, false);
    Home(c, true);
    // Left a body (reparented or turned into a trigger of another): that body lost a part.
    if (old && old != c.body_ && old->world_ == this) RebuildBody(*old);
}

void PhysicsWorld::Home(Collider& c, bool rebuildBody) {
    BuildShape(c);
    // Noted now, so the next SyncTransforms does not take this state for a change.
    c.syncedVersion_ = c.transform().version();
    c.syncedLayer_ = c.gameObject().layer();
    if (Rigidbody* rb = NearestBody(c.gameObject())) {
        c.body_ = rb;
        rb->colliders_.push_back(&c);
        // The trigger's relative pose may still be out of date here. RebuildBody measures it and
        // ends by placing the attached triggers, which puts this object where it belongs.
        if (c.isTrigger_) CreateObject(c);
        if (rebuildBody) RebuildBody(*rb);
    } else {
        CreateObject(c);
    }
}

// Undoes Home, but leaves the collider its shape and its place in colliders_. With rebuildBody
// false the caller must see to the body: taking out a child renumbers the others, and the centre
// of mass and the mass are no longer right.
void PhysicsWorld::Detach(Collider& c, bool rebuildBody) {
    if (c.object_) {
        // Done while the object still has its place, so that bodies resting on it are found and
        // start to fall.
        if (!c.body_) WakeBodiesNear(*c.object_);
        dynamics_->removeCollisionObject(c.object_.get());
        c.object_.reset();
    }
    if (Rigidbody* rb = c.body_) {
        std::erase(rb->colliders_, &c);
        // Out of the compound at once, so it never holds a shape that is about to go.
        if (!c.isTrigger_ && rb->compound_ && c.shape_) rb->compound_->removeChildShape(c.shape_.get());
        c.body_ = nullptr;
        c.childIndex_ = -1;
        if (rebuildBody) RebuildBody(*rb);
    }
}

void PhysicsWorld::CreateObject(Collider& c) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape_.get());
    object->setUserPointer(&c);
    object->setUserIndex(kColliderObject);
    object->setFriction(kFriction);
    object->setRestitution(0);
    int group = 0;
    if (c.body_) {
        // A trigger riding on a body: kinematic, always awake, placed from the body's pose.
        object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // The body's motion carries this object along, so it must not fall asleep by itself.
        object->forceActivationState(DISABLE_DEACTIVATION);
        group = btBroadphaseProxy::KinematicFilter | btBroadphaseProxy::SensorTrigger;
        Vector3 p;
        Quaternion q;
        c.body_->BodyObjectPose(p, q);
        // The offset is turned with the body: with the body at (10, 0, 0), turned 90 degrees about
        // y, a relative position of (0, 0, 2) becomes (2, 0, 0) and the trigger lands at (12, 0,
        // 0).
        object->setWorldTransform(ToBt(p + q * c.relPosition_, q * c.relRotation_));
    } else {
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object->setCollisionFlags(flags);
        object->forceActivationState(ISLAND_SLEEPING);
        group = btBroadphaseProxy::StaticFilter | (c.isTrigger_ ? btBroadphaseProxy::SensorTrigger : 0);
        Vector3 p;
        Quaternion q;
        ColliderPose(c, p, q);
        object->setWorldTransform(ToBt(p, q));
    }
    dynamics_->addCollisionObject(object.get(), group, btBroadphaseProxy::AllFilter);
    c.object_ = std::move(object);
    // A body asleep where the new collider appears would otherwise not react to it.
    if (!c.body_) WakeBodiesNear(*c.object_);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.world_) return;
    rb.world_ = this;
    rb.worldIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&rb);
    rb.compound_ = std::make_unique<btCompoundShape>();
    // No motion state is given: SyncBody pushes poses into Bullet and WriteBack reads them out.
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, rb.compound_.get(), btVector3(1, 1, 1));
    info.m_friction = kFriction;
    info.m_restitution = 0;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    rb.body_ = std::make_unique<btRigidBody>(info);
    rb.body_->setUserPointer(&rb);
    rb.body_->setUserIndex(kBodyObject);
    rb.syncedLayer_ = rb.gameObject().layer();

    // The colliders below that have no nearer body join this one.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(false)) {
        // NearestBody can find rb only because world_ and body_ were set above. A collider with
        // another body between it and rb stays with that one.
        if (c->world_ != this || NearestBody(c->gameObject()) != &rb) continue;
        // The collider may have stood alone or belonged to a body further up; this removes its
        // object or rebuilds that body without it. Its shape is kept and reused.
        Detach(*c, true);
        c->body_ = &rb;
        rb.colliders_.push_back(c);
        if (c->isTrigger_) CreateObject(*c);
    }
    // The compound is filled before the body enters Bullet, so its first bounds already cover all
    // the parts.
    RebuildBody(rb);
    AddBodyToBullet(rb);
    if (!rb.isKinematic_) {
        // RemoveBody stores the velocities in the component, so a body that leaves and comes back
        // keeps its motion. A kinematic body gets its velocity from how it is moved instead.
        rb.body_->setLinearVelocity(ToBt(rb.velocity_));
        rb.body_->setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    rb.ApplyDamping(lastDt_);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (rb.world_ != this) return;
    if (!rb.isKinematic_) {
        rb.velocity_ = FromBt(rb.body_->getLinearVelocity());
        rb.angularVelocity_ = FromBt(rb.body_->getAngularVelocity());
    }
    // The search uses the body's shape and pose, so it has to run before the compound goes.
    WakeBodiesNear(*rb.body_);
    RemoveBodyFromBullet(rb);
    int index = rb.worldIndex_;
    Rigidbody* last = bodies_.back();
    bodies_[static_cast<size_t>(index)] = last;
    last->worldIndex_ = index;
    bodies_.pop_back();

    // The colliders are taken from rb now but given a new home only at the end. By then rb has
    // lost world_ and body_; otherwise NearestBody would hand them straight back to it. They end
    // up under a body further up or as static colliders.
    std::vector<Collider*> moved;
    moved.swap(rb.colliders_);
    for (Collider* c : moved) {
        if (c->object_) {
            dynamics_->removeCollisionObject(c->object_.get());
            c->object_.reset();
        }
        c->body_ = nullptr;
        c->childIndex_ = -1;
    }
    // The compound still points at the colliders' shapes; it goes before they are rebuilt.
    rb.body_.reset();
    rb.compound_.reset();
    rb.world_ = nullptr;
    rb.worldIndex_ = -1;
    // Their pairs stay keyed by collider, so contacts carry on (or end) by the next step's diff.
    for (Collider* c : moved) Home(*c, true);
}

void PhysicsWorld::AddBodyToBullet(Rigidbody& rb) {
    btRigidBody& b = *rb.body_;
    int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    int group = btBroadphaseProxy::DefaultFilter;
    if (rb.isKinematic_) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        group = btBroadphaseProxy::KinematicFilter;
    }
    b.setCollisionFlags(flags);
    b.setFlags(rb.useGravity_ ? (b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (b.getFlags() | BT_DISABLE_WORLD_GRAVITY));
    dynamics_->addRigidBody(&b, group, btBroadphaseProxy::AllFilter);
    // With world gravity switched off, Bullet leaves the body's own gravity as it was, so a value
    // from earlier has to be zeroed by hand.
    if (!rb.useGravity_) b.setGravity(btVector3(0, 0, 0));
    if (rb.isKinematic_)
        b.forceActivationState(DISABLE_DEACTIVATION);
    else {
        // Forced, because a body that was kinematic is in DISABLE_DEACTIVATION, which Bullet's
        // ordinary setter does not leave; without this it could not fall asleep again.
        b.forceActivationState(ACTIVE_TAG);
        b.activate(true);
    }
}

void PhysicsWorld::RemoveBodyFromBullet(Rigidbody& rb) { dynamics_->removeRigidBody(rb.body_.get()); }

void PhysicsWorld::RefreshBodyMode(Rigidbody& rb) {
    if (rb.world_ != this) return;
    // Bullet sorts a body by its flags and group when it is added, so a change of mode needs a
    // full removal and return. The mass is applied in between, while the body is out.
    RemoveBodyFromBullet(rb);
    rb.ApplyMass();
    AddBodyToBullet(rb);
    if (rb.isKinematic_) {
        // The speed from its dynamic days must not carry over into a body that is now driven by
        // its transform.
        rb.body_->setLinearVelocity(btVector3(0, 0, 0));
        rb.body_->setAngularVelocity(btVector3(0, 0, 0));
    }
    WakeBodiesNear(*rb.body_);
}

// Measures every collider against the body's transform, works out the centre of mass and fills the
// compound again around it. Needed whenever a part comes, goes or changes size. Triggers get only
// a relative pose: they add no volume and are no children of the compound.
void PhysicsWorld::RebuildBody(Rigidbody& rb) {
    btCompoundShape& cs = *rb.compound_;
    while (cs.getNumChildShapes() > 0) cs.removeChildShapeByIndex(cs.getNumChildShapes() - 1);

    Vector3 objPos = rb.transform().position();
    Quaternion objRot = rb.transform().rotation();
    Quaternion inv = glm::inverse(objRot);
    Vector3 weighted(0);
    float volume = 0;
    for (Collider* c : rb.colliders_) {
        Vector3 p;
        Quaternion q;
        ColliderPose(*c, p, q);
        c->relPosition_ = inv * (p - objPos);
        c->relRotation_ = glm::normalize(inv * q);
        if (!c->isTrigger_) {
            // The floor keeps the total above zero as soon as there is one solid part, so the
            // division below is sound even for a part of no volume.
            float v = std::max(c->Volume(c->scale_), 1e-6f);
            weighted += c->relPosition_ * v;
            volume += v;
        }
    }
    // The mean is weighted by volume: a part of volume 3 at x = 0 and one of volume 1 at x = 4 put
    // the centre at x = 1. A centre set by the user is left alone, and a body with no solid parts
    // has its centre at its origin.
    if (!rb.customCenterOfMass_) rb.centerOfMass_ = volume > 0 ? weighted / volume : Vector3(0);
    int index = 0;
    for (Collider* c : rb.colliders_) {
        if (c->isTrigger_) {
            c->childIndex_ = -1;
            continue;
        }
        // Bullet keeps a body's origin at its centre of mass, so each child moves back by the
        // centre and the body's own transform moves forward by it. With the centre at x = 1, a
        // part at x = 4 is stored at 3, and 1 + 3 gives 4 again.
        cs.addChildShape(ToBt(c->relPosition_ - rb.centerOfMass_, c->relRotation_), c->shape_.get());
        c->childIndex_ = index++;
    }
    rb.ApplyMass();
    rb.body_->setCenterOfMassTransform(ToBt(objPos + objRot * rb.centerOfMass_, objRot));
    rb.syncedVersion_ = rb.transform().version();
    rb.ApplyConstraints();
    rb.ApplyDetectionMode();
    // There is no proxy yet when AddBody calls this, so there are no bounds or old pairs to
    // refresh.
    if (btBroadphaseProxy* proxy = rb.body_->getBroadphaseHandle()) {
        dynamics_->updateSingleAabb(rb.body_.get());
        // Old manifolds name children by index, which just changed.
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
        rb.body_->activate();
    }
    PlaceAttachedTriggers(rb);
}

void PhysicsWorld::PlaceAttachedTriggers(Rigidbody& rb) {
    Vector3 p;
    Quaternion q;
    // The pose is fetched at the first trigger found, so a body without any pays only for the
    // loop.
    bool posed = false;
    for (Collider* c : rb.colliders_) {
        if (!c->object_) continue;
        if (!posed) {
            rb.BodyObjectPose(p, q);
            posed = true;
        }
        c->object_->setWorldTransform(ToBt(p + q * c->relPosition_, q * c->relRotation_));
        if (c->object_->getBroadphaseHandle()) dynamics_->updateSingleAabb(c->object_.get());
    }
}

void PhysicsWorld::AddWheel(WheelCollider& w) {
    if (w.world_) return;
    w.world_ = this;
    w.worldIndex_ = static_cast<int>(wheels_.size());
    wheels_.push_back(&w);
}

void PhysicsWorld::RemoveWheel(WheelCollider& w) {
    if (w.world_ != this) return;
    // The last wheel takes the freed place, as with colliders, so wheels are not simulated in a
    // fixed order once one has left.
    int index = w.worldIndex_;
    WheelCollider* last = wheels_.back();
    wheels_[static_cast<size_t>(index)] = last;
    last->worldIndex_ = index;
    wheels_.pop_back();
    w.world_ = nullptr;
    w.worldIndex_ = -1;
}

// Wakes the dynamic bodies around something that moved or went away, so nothing sleeps in mid-air.
void PhysicsWorld::WakeBodiesNear(const btCollisionObject& object) {
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    btVector3 margin(0.05f, 0.05f, 0.05f);
    // Only our own moving bodies can be woken, and a race has one or two: their boxes in the tree
    // are checked directly, not the whole tree walked for every moved collider.
    const btDbvtVolume near = btDbvtVolume::FromMM(lo - margin, hi + margin);
    for (Rigidbody* rb : bodies_) {
        btRigidBody& body = *rb->body_;
        auto* proxy = static_cast<btDbvtProxy*>(body.getBroadphaseHandle());
        if (body.isStaticOrKinematicObject() || !proxy || !proxy->leaf) continue;
        if (Intersect(proxy->leaf->volume, near)) body.activate();
    }
}

void PhysicsWorld::RefreshProxy(btCollisionObject& object) {
    if (!object.getBroadphaseHandle()) return;
    // Pairs are filtered when they form; a new proxy forms them again under the current rules.
    dynamics_->refreshBroadphaseProxy(&object);
    // A dynamic body wakes itself. For anything else the neighbours are woken, since they may have
    // been resting on something their layer no longer meets.
    if (object.getInternalType() == btCollisionObject::CO_RIGID_BODY && !object.isStaticOrKinematicObject())
        object.activate(true);
    else
        WakeBodiesNear(object);
}

void PhysicsWorld::RefilterAll() {
    for (Rigidbody* rb : bodies_) RefreshProxy(*rb->body_);
    for (Collider* c : colliders_)
        if (c->object_) RefreshProxy(*c->object_);
}

// ---- the step -------------------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) { Step(dt); }

void PhysicsWorld::Step(float dt) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(dt > 0) || stepping_) return;
    if (contacts_->dispatching()) {
        Log::Error("PhysicsWorld::Step called from a contact callback; ignored");
        return;
    }
    // Kept for AddBody, which needs a step length for the damping of a body that joins between
    // steps.
    lastDt_ = dt;
    for (Rigidbody* rb : bodies_)
        if (rb->dampingDt_ != dt) rb->ApplyDamping(dt);
    SyncTransforms();
    for (Rigidbody* rb : bodies_) {
        // The velocities and centre are noted after the sync but before the wheels and the solver
        // run, so they show the motion the body brought into this step. Kinematic bodies get their
        // velocities replaced after it.
        rb->preStepVelocity_ = FromBt(rb->body_->getLinearVelocity());
        rb->preStepAngularVelocity_ = FromBt(rb->body_->getAngularVelocity());
        rb->preStepCenter_ = FromBt(rb->body_->getCenterOfMassPosition());
        rb->wasActive_ = rb->body_->isActive();
    }
    // The wheels run on synced poses and before Bullet integrates.
    SimulateWheels(dt);
    stepping_ = true;
    // Zero substeps makes Bullet advance once by exactly dt, without gathering time or
    // interpolating poses itself.
    dynamics_->stepSimulation(dt, 0, dt);
    stepping_ = false;
    for (Rigidbody* rb : bodies_) {
        // A kinematic body's velocity is only known once the step has seen where it went.
        if (!rb->isKinematic_) continue;
        rb->preStepVelocity_ = FromBt(rb->body_->getLinearVelocity());
        rb->preStepAngularVelocity_ = FromBt(rb->body_->getAngularVelocity());
    }
    // The poses are written back before the callbacks, so game code finds the transforms where the
    // step left them.
    WriteBack();
    contacts_->Collect(*dispatcher_);
    contacts_->Dispatch();
}

void PhysicsWorld::SyncBody(Rigidbody& rb, bool teleport) {
    Transform& t = rb.transform();
    btRigidBody& b = *rb.body_;
    // A pending move request counts as a change even if the transform's version is the same.
    const bool moving = rb.hasMovePosition_ || rb.hasMoveRotation_;
    if (!moving && t.version() == rb.syncedVersion_ && !teleport) return;
    // A request may set only one half; the other then comes from the transform, so moving only the
    // position keeps the rotation.
    Vector3 p = rb.hasMovePosition_ ? rb.movePosition_ : t.position();
    Quaternion q = rb.hasMoveRotation_ ? rb.moveRotation_ : t.rotation();
    // A kinematic body keeps its request for now: its transform stays at the old pose until
    // WriteBack moves it after the step.
    if (moving && !rb.isKinematic_) {
        // A dynamic body just teleports there.
        t.SetPositionAndRotation(p, q);
        rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    }
    const btTransform pose = ToBt(p + q * rb.centerOfMass_, q);
    b.setWorldTransform(pose);
    if (rb.isKinematic_) {
        // Bullet gives a kinematic body the velocity of its move over the step. A jump no car makes in one
        // step (a recycled traffic car) is a teleport and must not fling what it lands next to.
        const btVector3 jump = pose.getOrigin() - b.getInterpolationWorldTransform().getOrigin();
        if (teleport || jump.length2() > kTeleportDistance * kTeleportDistance) b.setInterpolationWorldTransform(pose);
    } else {
        b.setInterpolationWorldTransform(pose);
        b.activate(true);
    }
    rb.syncedVersion_ = t.version();
    dynamics_->updateSingleAabb(&b);
    PlaceAttachedTriggers(rb);
}

void PhysicsWorld::SyncIfStale() {
    // Without auto sync, queries sync once per frame. A transform moved after that is seen by
    // later queries of the same frame only if SyncTransforms or Step runs in between.
    if (autoSync_ || syncedFrame_ != Time::frameCount()) SyncTransforms();
}

void PhysicsWorld::SyncTransforms() {
    syncedFrame_ = Time::frameCount();
    // Bodies first: their poses are what their colliders' relative poses are measured against.
    for (Rigidbody* rb : bodies_) {
        int layer = rb->gameObject().layer();
        if (layer != rb->syncedLayer_) {
            rb->syncedLayer_ = layer;
            RefreshProxy(*rb->body_);
        }
        SyncBody(*rb, false);
    }
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider& c = *colliders_[i];
        int layer = c.gameObject().layer();
        if (layer != c.syncedLayer_) {
            c.syncedLayer_ = layer;
            if (c.object_) RefreshProxy(*c.object_);
        }
        std::uint64_t version = c.transform().version();
        if (version == c.syncedVersion_) continue;
        c.syncedVersion_ = version;
        // Reparented under (or away from) a body, or rescaled: build it again. A static collider's shape
        // takes a new scale in place where it can (the pose is set below).
        const Vector3 scale = AbsScale(c.transform());
        const bool rescaled = !SameScale(scale, c.scale_);
        if (NearestBody(c.gameObject()) != c.body_ || (rescaled && !RescaleInPlace(c, scale))) {
            // This renews the shape, the pose and the noted versions, so nothing is left to do for
            // the collider.
            RebuildCollider(c);
            continue;
        }
        Vector3 p;
        Quaternion q;
        ColliderPose(c, p, q);
        if (Rigidbody* rb = c.body_) {
            Quaternion inv = glm::inverse(rb->transform().rotation());
            Vector3 relP = inv * (p - rb->transform().position());
            Quaternion relQ = glm::normalize(inv * q);
            // If the body carried the collider along, the relative pose comes out the same but for
            // rounding. The limits are 0.1 mm and about 0.16 degrees; the absolute value is there
            // because q and -q are the same rotation. The stored pose is not updated on a skip, so
            // a slow drift adds up until it passes the limit.
            if (glm::length(relP - c.relPosition_) < 1e-4f && std::abs(glm::dot(relQ, c.relRotation_)) > 1 - 1e-6f)
                continue;
            // A part moved on its body. The centre of mass stays where it was.
            c.relPosition_ = relP;
            c.relRotation_ = relQ;
            if (c.isTrigger_) {
                PlaceAttachedTriggers(*rb);
            } else if (c.childIndex_ >= 0) {
                // Shifted by the centre of mass as in RebuildBody. The last argument has the
                // compound recompute its local bounds, which the body's bounds on the next line
                // are built from.
                rb->compound_->updateChildTransform(c.childIndex_, ToBt(relP - rb->centerOfMass_, relQ), true);
                dynamics_->updateSingleAabb(rb->body_.get());
                rb->body_->activate();
            }
        } else if (c.object_) {
            // Woken twice: here for the bodies that rested on the old place, below for those at
            // the new one.
            WakeBodiesNear(*c.object_);
            c.object_->setWorldTransform(ToBt(p, q));
            dynamics_->updateSingleAabb(c.object_.get());
            WakeBodiesNear(*c.object_);
        }
    }
}

void PhysicsWorld::SimulateWheels(float dt) {
    if (wheels_.empty()) return;
    // Two passes, so that wheelCount_ is complete for every body before the first wheel is
    // simulated. The body found for each wheel is kept to save a second walk up the parents; a
    // wheel without one is still simulated, with null.
    for (Rigidbody* rb : bodies_) rb->wheelCount_ = 0;
    wheelBodies_.resize(wheels_.size());
    for (size_t i = 0; i < wheels_.size(); ++i) {
        Rigidbody* rb = NearestBody(wheels_[i]->gameObject());
        wheelBodies_[i] = rb;
        if (rb) ++rb->wheelCount_;
    }
    for (size_t i = 0; i < wheels_.size(); ++i) wheels_[i]->Simulate(*this, wheelBodies_[i], dt);
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* rb : bodies_) {
        Transform& t = rb->transform();
        if (rb->isKinematic_) {
            // A kinematic body's transform leads and Bullet follows, so there is something to
            // write only when a move was requested.
            if (!rb->hasMovePosition_ && !rb->hasMoveRotation_) continue;
            t.SetPositionAndRotation(rb->hasMovePosition_ ? rb->movePosition_ : t.position(),
                                     rb->hasMoveRotation_ ? rb->moveRotation_ : t.rotation());
            rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
        } else {
            // A body that fell asleep in this very step was still active before it, so its final
            // pose is written once; after that it is skipped.
            if (!rb->wasActive_ && !rb->body_->isActive()) continue;
            Vector3 p;
            Quaternion q;
            rb->BodyObjectPose(p, q);
            t.SetPositionAndRotation(p, q);
            PlaceAttachedTriggers(*rb);
            // Ray casts before the next step should see the body where it is now.
            dynamics_->updateSingleAabb(rb->body_.get());
        }
        // Noted after our own write. Otherwise the next sync would take it for a move by game code
        // and teleport and wake the body. The colliders' versions are noted for the same reason,
        // which saves measuring each part again.
        rb->syncedVersion_ = t.version();
        for (Collider* c : rb->colliders_) c->syncedVersion_ = c->transform().version();
    }
}

// ---- queries --------------------------------------------------------------------------------------------

void PhysicsWorld::Cast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                        bool hitTriggers, const Rigidbody* ignore, RaycastHit* closest, std::vector<RaycastHit>* all,
                        bool& found) const {
    found = false;
    float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance > 0)) return;
    Vector3 dir = direction / len;
    float maxD = std::min(maxDistance, kMaxRayDistance);
    if (ignore) {
        ++rayCounts_.wheelRays;
    } else {
        ++rayCounts_.queries;
        rayCounts_.queryMetres += maxD;
    }
    RayQuery q;
    q.origin = origin;
    q.direction = dir;
    q.maxDistance = maxD;
    q.mask = layerMask;
    q.hitTriggers = hitTriggers;
    q.ignore = ignore;
    q.closest = closest;
    q.all = all;
    for (int i = 0; i < 3; ++i) {
        q.m_rayDirectionInverse[i] = dir[i] == 0.f ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        q.m_signs[i] = q.m_rayDirectionInverse[i] < 0 ? 1u : 0u;
    }
    q.m_lambda_max = maxD;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxD);
    const btCollisionObjectArray& objects = dynamics_->getCollisionObjectArray();
    if (objects.size() > kTreeRayObjects) {
        broadphase_->rayTest(from, to, q);
        found = q.found;
        return;
    }
    // A race's few dozen objects: every box checked in turn costs a third of a walk down the tree,
    // whose nodes along the road a long ray crosses nearly all. Same boxes, same exact tests after them.
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    for (int i = 0; i < objects.size(); ++i) {
        btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
        if (!proxy || !TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
        const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
        btScalar tmin = 0;
        if (btRayAabb2(from, q.m_rayDirectionInverse, q.m_signs, bounds, tmin, 0, maxD)) q.process(proxy);
    }
    found = q.found;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, bool hitTriggers) {
    SyncIfStale();
    // Filled apart from the caller's hit, which therefore stays untouched when nothing is struck.
    RaycastHit best;
    bool found = false;
    Cast(origin, direction, maxDistance, layerMask, hitTriggers, nullptr, &best, nullptr, found);
    if (found) hit = best;
    return found;
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance, std::uint32_t layerMask, bool hitTriggers) {
    SyncIfStale();
    hits.clear();
    bool found = false;
    Cast(origin, direction, maxDistance, layerMask, hitTriggers, nullptr, nullptr, &hits, found);
    // The broadphase gives no useful order, so the hits are sorted here; those at equal distance
    // may come in either order.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

} // namespace engine
