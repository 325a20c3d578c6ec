#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class Collider;
}

namespace KeloLib::KeloAds::CrossPromotion {

class Collider2D;
class UnscaledCollision;

// A body of the real-time physics: moved every frame by its velocity, acceleration and drag on the
// unscaled clock (so it moves at time scale 0), and tested for contacts by the world while registered.
// Its shape is the collider on its object: a sphere or box (3D), a circle or 2D box (2D).
class UnscaledPhysicsObject : public engine::Component {
public:
    // Takes the body out of the world (true: docked, kinematic) or puts it back in.
    void SetCollisionDisabled(bool value);
    // Contacts of this body with `all` in this step (none when kinematic or without a sphere / circle).
    void CheckCollision(const std::vector<UnscaledPhysicsObject*>& all,
                        std::vector<std::shared_ptr<UnscaledCollision>>& out);
    void CheckCollision3D(const std::vector<UnscaledPhysicsObject*>& all,
                          std::vector<std::shared_ptr<UnscaledCollision>>& out);
    void CheckCollision2D(const std::vector<UnscaledPhysicsObject*>& all,
                          std::vector<std::shared_ptr<UnscaledCollision>>& out);

    // Deliver a record to every contact listener on this body's object.
    void SendUnscaledCollisionEnter(const std::shared_ptr<UnscaledCollision>& record);
    void SendUnscaledCollisionStay(const std::shared_ptr<UnscaledCollision>& record);
    void SendUnscaledCollisionExit(const std::shared_ptr<UnscaledCollision>& record);

    bool Is3D() const { return is3D; }
    void setIs3D(bool value) { is3D = value; }
    engine::Collider* collider3D() const { return col.get(); }
    Collider2D* collider2D() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool is3D = true;
    engine::Vector3 velocity{0};
    engine::Vector3 acceleration{0};
    float drag = 0;
    engine::Vector3 localVelocity{0};
    float physicsStep = 0.02f;
    bool isKinematic = false;
    engine::Ref<engine::Collider> col;
};

} // namespace KeloLib::KeloAds::CrossPromotion
