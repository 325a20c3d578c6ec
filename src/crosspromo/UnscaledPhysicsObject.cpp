/*
 * Moves bodies on the unscaled clock and gathers their contacts. Start registers a body with the
 * controller, and OnDestroy or SetCollisionDisabled takes it out again. CheckCollision picks the
 * 3D or 2D test by is3D; both narrow the candidates by world bounds, then cast rays through this
 * body's own round shape and append records to the caller's list. The Send methods run separately
 * and pass one record to each listening component on this object.
 */
#include "crosspromo/UnscaledPhysicsObject.h"

#include "crosspromo/Collider2D.h"
#include "crosspromo/IUnscaledCollisionListener.h"
#include "crosspromo/Physics2D.h"
#include "crosspromo/UnscaledCollision.h"
#include "crosspromo/UnscaledPhysicsController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace KeloLib::KeloAds::CrossPromotion {

using engine::Vector2;
using engine::Vector3;

namespace {

// Lengths up to this count as zero, so UnitOrZero never divides by a vanishing length.
constexpr float kSamePlace = 0.00001f;

// Edges are inclusive: boxes that merely touch overlap, and a point on a face is contained.
struct Box3 {
    Vector3 min, max;
    bool Overlaps(const Box3& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
    bool Contains(const Vector3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    Vector3 Closest(const Vector3& p) const { return glm::clamp(p, min, max); }
};

// The largest absolute axis scale wins, so a mirrored or stretched object still gets an enclosing
// radius: radius 0.5 at scale (1, -3, 2) gives 1.5.
float SphereWorldRadius(const engine::SphereCollider& s) {
    const Vector3 scale = glm::abs(s.transform().lossyScale());
    return s.radius() * std::max({scale.x, scale.y, scale.z});
}

// The world box around a 3D collider (a rotated box's corners all inside it).
Box3 WorldBounds(const engine::Collider& c) {
    const Vector3 centre = c.worldCenter();
    if (auto* s = dynamic_cast<const engine::SphereCollider*>(&c)) {
        const float r = SphereWorldRadius(*s);
        return {centre - Vector3(r), centre + Vector3(r)};
    }
    if (auto* b = dynamic_cast<const engine::BoxCollider*>(&c)) {
        const Vector3 half = b->size() * glm::abs(c.transform().lossyScale()) * 0.5f;
        // The columns of m are the box's own axes in world space. Adding their absolute values,
        // each times its half size, gives the world half extents: half sizes of 1 turned 45
        // degrees about z reach about 1.41 along x and y.
        const glm::mat3 m = glm::mat3_cast(c.transform().rotation());
        Vector3 e(0);
        for (int i = 0; i < 3; ++i) e += glm::abs(m[i]) * half[i];
        return {centre - e, centre + e};
    }
    // Any other collider shrinks to its centre point; CheckCollision3D has no branch for such
    // shapes, so they yield no record.
    return {centre, centre};
}

// The result has length one or is exactly zero; callers test for the zero case before casting
// along it.
Vector3 UnitOrZero(const Vector3& v) {
    const float len = glm::length(v);
    return len > kSamePlace ? v / len : Vector3(0);
}

template <class Fn> void Deliver(engine::GameObject& go, Fn&& fn) {
    for (const auto& component : go.components())
        if (auto* listener = dynamic_cast<IUnscaledCollisionListener*>(component.get())) fn(*listener);
}

} // namespace

// Values given to drag, isKinematic, velocity or acceleration before this runs are lost. col is
// looked up only here, and stays null when the object has no 3D collider.
void UnscaledPhysicsObject::Awake() {
    col = engine::Ref<engine::Collider>(GetComponent<engine::Collider>());
    isKinematic = false;
    drag = 0;
    velocity = acceleration = Vector3(0);
}

void UnscaledPhysicsObject::Start() {
    velocity = Vector3(0);
    if (UnscaledPhysicsController* world = UnscaledPhysicsController::instance()) world->AddPhysicsObject(this);
}

// The controller was handed a raw pointer to this body, so it has to be dropped before the body
// goes away.
void UnscaledPhysicsObject::OnDestroy() {
    if (UnscaledPhysicsController* world = UnscaledPhysicsController::stored()) world->RemovePhysicsObject(this);
}

// Velocity is updated before position, so the step uses the new speed: at speed 10, drag 0.5, no
// acceleration and dt 0.1, speed becomes 9.5 and the body moves 0.95. isKinematic is not
// consulted, so a disabled body that has velocity still moves.
void UnscaledPhysicsObject::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    velocity += acceleration * dt;
    velocity -= velocity * drag * dt;
    transform().setPosition(transform().position() + velocity * dt);
}

void UnscaledPhysicsObject::SetCollisionDisabled(bool value) {
    if (UnscaledPhysicsController* world = UnscaledPhysicsController::instance()) {
        // An object already queued for destruction is removed even when asked to come back, so it
        // isn't registered again just before it dies.
        if (!value && !gameObject().destroyQueued())
            world->AddPhysicsObject(this);
        else
            world->RemovePhysicsObject(this);
    }
    isKinematic = value;
}

Collider2D* UnscaledPhysicsObject::collider2D() const { return GetComponent<Collider2D>(); }

void UnscaledPhysicsObject::CheckCollision(const std::vector<UnscaledPhysicsObject*>& all,
                                           std::vector<std::shared_ptr<UnscaledCollision>>& out) {
    if (is3D)
        CheckCollision3D(all, out);
    else
        CheckCollision2D(all, out);
}

// Only spheres look for contacts; a box is found by the spheres that meet it. Two spheres each
// record the other in their own call.
void UnscaledPhysicsObject::CheckCollision3D(const std::vector<UnscaledPhysicsObject*>& all,
                                             std::vector<std::shared_ptr<UnscaledCollision>>& out) {
    auto* sphere = dynamic_cast<engine::SphereCollider*>(col.get());
    if (!sphere || isKinematic) return;
    const Vector3 centre = sphere->worldCenter();
    const float r = sphere->radius() * transform().lossyScale().x;
    // Each ray starts on the side away from the other body and runs one diameter: with centre 0,
    // radius 1 and direction +x it covers -1 to 1. Surfaces beyond the sphere are therefore out of
    // reach.
    const float probe = 2 * r;
    const Box3 own = WorldBounds(*sphere);
    for (UnscaledPhysicsObject* o : all) {
        engine::Collider* other = o->GetComponent<engine::Collider>();
        if (!other || other == sphere) continue;
        const Box3 theirs = WorldBounds(*other);
        if (!own.Overlaps(theirs)) continue;
        UnscaledPhysicsObject* otherBody = other->GetComponent<UnscaledPhysicsObject>();
        if (!otherBody) continue;
        auto cast = [&](const Vector3& dir) {
            engine::RaycastHit hit;
            if (other->Raycast(engine::Ray{centre - r * dir, dir}, hit, probe))
                out.push_back(std::make_shared<UnscaledCollision>(hit.point, hit.normal, otherBody, this));
        };
        if (dynamic_cast<engine::SphereCollider*>(other)) {
            const Vector3 dir = UnitOrZero(other->transform().position() - transform().position());
            // Two spheres at the same position give no direction to cast along, so no record is
            // made.
            if (glm::dot(dir, dir) < 1e-10f) continue;
            cast(dir);
        } else if (dynamic_cast<engine::BoxCollider*>(other)) {
            // This is the nearest point of the world bounds, which for a rotated box may lie off
            // its surface; the ray then decides whether there is a contact.
            const Vector3 c = theirs.Closest(centre);
            const Vector3 dir = UnitOrZero(c - centre);
            // A zero direction means the centre lies within the bounds. The record then takes the
            // centre as its point and the offset from the other's position as its normal, which is
            // not unit length: an offset of (0, 3, 0) is passed as it is.
            if (glm::dot(dir, dir) < 1e-10f)
                out.push_back(
                    std::make_shared<UnscaledCollision>(c, c - other->transform().position(), otherBody, this));
            else
                cast(dir);
        }
    }
}

void UnscaledPhysicsObject::CheckCollision2D(const std::vector<UnscaledPhysicsObject*>& all,
                                             std::vector<std::shared_ptr<UnscaledCollision>>& out) {
    auto* circle = dynamic_cast<CircleCollider2D*>(collider2D());
    if (!circle || isKinematic) return;
    const Vector2 centre = circle->worldCenter();
    const float r = circle->WorldRadius();
    const float probe = 2 * r;
    Vector3 ownMin, ownMax;
    circle->WorldBounds(ownMin, ownMax);
    const Box3 own{ownMin, ownMax};
    const Vector3 position = transform().position();
    // Kept between calls on a thread, so probes reuse its storage.
    thread_local std::vector<RaycastHit2D> hits;
    for (UnscaledPhysicsObject* o : all) {
        Collider2D* other = o->collider2D();
        if (!other || other == circle) continue;
        Vector3 min, max;
        other->WorldBounds(min, max);
        const Box3 theirs{min, max};
        // The second test uses the object's position, which can differ from the circle's centre
        // when the collider is offset.
        if (!own.Overlaps(theirs) && !theirs.Contains(position)) continue;
        UnscaledPhysicsObject* otherBody = other->GetComponent<UnscaledPhysicsObject>();
        if (!otherBody) continue;
        const Vector3 forward = other->transform().forward();
        // The mask narrows probes to the other's layer, but neighbours on that layer can still be
        // hit, hence the collider comparison in probeHit.
        const std::uint32_t mask = engine::Layers::Mask(other->gameObject().layer());
        // The first hit on `other` of a probe, if any.
        auto probeHit = [&](Vector2 origin, Vector2 dir) {
            Physics2D::RaycastAll(origin, dir, probe, mask, hits);
            for (const RaycastHit2D& h : hits)
                if (h.collider == other) {
                    out.push_back(std::make_shared<UnscaledCollision>(Vector3(h.point, 0), Vector3(h.normal, 0),
                                                                      otherBody, this));
                    return true;
                }
            return false;
        };
        if (other->kind() == Collider2D::Kind::Circle) {
            const Vector3 d3 = UnitOrZero(other->transform().position() - position);
            const Vector2 dir(d3.x, d3.y);
            // Unlike the 3D test, circles at the same position do get a record, with the other's
            // forward as the normal.
            if (glm::dot(d3, d3) < 1e-10f) {
                out.push_back(std::make_shared<UnscaledCollision>(position, forward, otherBody, this));
                continue;
            }
            probeHit(centre - r * dir, dir);
        } else if (other->kind() == Collider2D::Kind::Box) {
            // From the circle's leftmost point, four probes: right, down, left, up.
            const Vector2 origin = centre - r * Vector2(1, 0);
            bool hit = false;
            // Stops at the first probe that hits, so a box adds at most one record per call.
            for (Vector2 dir : {Vector2(1, 0), Vector2(0, -1), Vector2(-1, 0), Vector2(0, 1)})
                if ((hit = probeHit(origin, dir))) break;
            // Passing the bounds test is enough for a box: if all four probes miss, a record at
            // this body's position stands in.
            if (!hit) out.push_back(std::make_shared<UnscaledCollision>(position, forward, otherBody, this));
        } else {
            // Other shapes are not probed; the bounds test alone makes the contact.
            out.push_back(std::make_shared<UnscaledCollision>(position, forward, otherBody, this));
        }
    }
}

// Listeners all receive the same shared record, so a change made by one is seen by the next.
void UnscaledPhysicsObject::SendUnscaledCollisionEnter(const std::shared_ptr<UnscaledCollision>& record) {
    Deliver(gameObject(), [&](IUnscaledCollisionListener& l) { l.OnUnscaledCollisionEnter(record); });
}

void UnscaledPhysicsObject::SendUnscaledCollisionStay(const std::shared_ptr<UnscaledCollision>& record) {
    Deliver(gameObject(), [&](IUnscaledCollisionListener& l) { l.OnUnscaledCollisionStay(record); });
}

void UnscaledPhysicsObject::SendUnscaledCollisionExit(const std::shared_ptr<UnscaledCollision>& record) {
    Deliver(gameObject(), [&](IUnscaledCollisionListener& l) { l.OnUnscaledCollisionExit(record); });
}

} // namespace KeloLib::KeloAds::CrossPromotion
