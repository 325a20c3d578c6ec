#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace KeloLib::KeloAds::CrossPromotion {

class UnscaledCollision;
class UnscaledPhysicsObject;

// An axis-aligned box by centre and half extents.
struct UnscaledBounds {
    engine::Vector3 center{0};
    engine::Vector3 extents{0};
    // Points on the boundary count as inside.
    bool Contains(const engine::Vector3& p) const;
};

// The world of the real-time physics (one per scene): every `_timeStep` real seconds it tests the
// registered bodies pair by pair and reports the contacts that began, went on and ended to the bodies'
// listeners. It owns no response to a contact; the bodies' handlers decide.
class UnscaledPhysicsController : public engine::Component {
public:
    // The stored world, or the first one found among the loaded objects (null when none).
    static UnscaledPhysicsController* instance();
    // The stored world only, without a search (safe while the scene is torn down).
    static UnscaledPhysicsController* stored() { return instance_.get(); }

    // Starts contact tracking afresh (no exit events for what was current).
    void Init();
    void AddPhysicsObject(UnscaledPhysicsObject* body);
    void RemovePhysicsObject(UnscaledPhysicsObject* body);
    const std::vector<UnscaledPhysicsObject*>& physicsObjects() const { return physicsObjects_; }
    const std::vector<std::shared_ptr<UnscaledCollision>>& collisions() const { return _collisions; }
    bool initialized() const { return _initialized; }
    // One detection step now, whatever the time since the last (tests, benchmarks).
    void DetectionStep();

    void Update() override;
    void OnDestroy() override;

    // Scene data: the least real time between two detection steps (0: every frame).
    float _timeStep = 0;
    UnscaledBounds cameraBounds;

private:
    static inline engine::Ref<UnscaledPhysicsController> instance_;
    float _elapsedTime = 0;
    bool _initialized = false;
    std::vector<UnscaledPhysicsObject*> physicsObjects_;
    std::vector<std::shared_ptr<UnscaledCollision>> _collisions;
    // Reused by every step.
    std::vector<UnscaledPhysicsObject*> live_;
    std::vector<std::shared_ptr<UnscaledCollision>> current_, entered_, exited_, stayed_;
};

} // namespace KeloLib::KeloAds::CrossPromotion
