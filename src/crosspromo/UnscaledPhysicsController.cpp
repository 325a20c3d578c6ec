/*
 * Finds the contacts among registered bodies in real time and turns them into enter, exit and stay
 * events. Update gathers time until a step is due, and does nothing before Init. A step takes a
 * snapshot of the bodies, lets each add its contacts, compares these with the last step's and only
 * then calls the bodies. Bodies are held as raw pointers, so each has to be removed before its
 * memory goes.
 */
#include "crosspromo/UnscaledPhysicsController.h"

#include "crosspromo/BubbleController.h"
#include "crosspromo/UnscaledCollision.h"
#include "crosspromo/UnscaledPhysicsObject.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace KeloLib::KeloAds::CrossPromotion {

namespace {

using Records = std::vector<std::shared_ptr<UnscaledCollision>>;

// Matches by ordered pair, not by pointer, because a lasting contact may come with a new record in
// a later step.
bool Holds(const Records& list, const UnscaledCollision& r) {
    return std::any_of(list.begin(), list.end(), [&](const auto& x) { return *x == r; });
}

} // namespace

bool UnscaledBounds::Contains(const engine::Vector3& p) const {
    const engine::Vector3 lo = center - extents, hi = center + extents;
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

UnscaledPhysicsController* UnscaledPhysicsController::instance() {
    // Searches only while nothing is stored; OnDestroy empties the entry, so a later call can find
    // another scene's world.
    if (!instance_) {
        engine::Engine* e = engine::Engine::CurrentOrNull();
        if (!e) return nullptr;
        instance_ = engine::Ref<UnscaledPhysicsController>(engine::FindObjectOfType<UnscaledPhysicsController>(false));
    }
    return instance_.get();
}

void UnscaledPhysicsController::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

void UnscaledPhysicsController::Init() {
    _elapsedTime = 0;
    _collisions.clear();
    _initialized = true;
}

void UnscaledPhysicsController::AddPhysicsObject(UnscaledPhysicsObject* body) {
    // A body entered twice would be tested twice in each step, so repeats are ignored, as is null.
    if (body && std::find(physicsObjects_.begin(), physicsObjects_.end(), body) == physicsObjects_.end())
        physicsObjects_.push_back(body);
}

void UnscaledPhysicsController::RemovePhysicsObject(UnscaledPhysicsObject* body) {
    physicsObjects_.erase(std::remove(physicsObjects_.begin(), physicsObjects_.end(), body), physicsObjects_.end());
}

void UnscaledPhysicsController::Update() {
    if (!_initialized) return;
    _elapsedTime += engine::Time::unscaledDeltaTime();
    // With a time step of 0.02 s and frames of 0.015 s, every second frame detects, 0.03 s apart.
    if (_elapsedTime < _timeStep) return;
    _elapsedTime = 0; // the remainder is dropped, not carried over
    DetectionStep();
}

void UnscaledPhysicsController::DetectionStep() {
    // The registry as it stands now: handlers that dock or destroy bodies change the next step only.
    live_.clear();
    for (UnscaledPhysicsObject* b : physicsObjects_)
        if (!b->gameObject().destroyQueued()) live_.push_back(b);
    current_.clear();
    const float worldScale = transform().lossyScale().x;
    for (UnscaledPhysicsObject* b : live_) {
        const bool inside = cameraBounds.Contains(b->transform().position());
        b->CheckCollision(live_, current_);
        // A bubble that left the visible area is pulled back towards the middle of its field.
        if (!inside)
            if (BubbleController* bubble = b->GetComponent<BubbleController>())
                bubble->_velocity -= b->transform().localPosition() * 0.2f * worldScale;
    }
    entered_.clear();
    exited_.clear();
    stayed_.clear();
    for (const auto& r : current_)
        if (!Holds(_collisions, *r)) entered_.push_back(r);
    // Walks the old list, not the new one, so a lasting contact carries its old record on, with
    // the start time its age is measured from.
    for (const auto& r : _collisions) (Holds(current_, *r) ? stayed_ : exited_).push_back(r);
    // Lists complete; only now do handlers run.
    for (const auto& r : entered_)
        if (r->thisObject) r->thisObject->SendUnscaledCollisionEnter(r);
    for (const auto& r : exited_)
        if (r->thisObject) r->thisObject->SendUnscaledCollisionExit(r);
    for (const auto& r : stayed_)
        if (r->thisObject) r->thisObject->SendUnscaledCollisionStay(r);
    // Lasting and new contacts become the next step's basis for comparison, and ended ones drop
    // out. The swap leaves the old list in stayed_, which the next step clears.
    _collisions.swap(stayed_);
    _collisions.insert(_collisions.end(), entered_.begin(), entered_.end());
}

} // namespace KeloLib::KeloAds::CrossPromotion
