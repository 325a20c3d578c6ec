#pragma once
#include "crosspromo/IUnscaledCollisionListener.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace engine {
class Sprite;
class SpriteRenderer;
} // namespace engine

namespace KeloLib::KeloAds::CrossPromotion {

class BubbleAnimator;
class UnscaledPhysicsObject;

// One promoted game on screen: a round picture that docks, is launched by a tap, drifts, bounces off
// other bubbles and the borders, follows a drag and pops. Its own velocity is fed into its body every
// frame on real time; contacts and touches change that velocity.
class BubbleController : public engine::Component, public IUnscaledCollisionListener {
public:
    bool docked() const { return _docked; }
    // Docked bubbles are kinematic and out of the physics world.
    void setDocked(bool value);
    UnscaledPhysicsObject* physicsObject();
    BubbleAnimator* animator();
    // Shows `sprite` cut to a circle, sized to the bubble.
    void setAdSprite(const std::shared_ptr<engine::Sprite>& sprite);
    const std::string& url() const { return _url; }
    void setUrl(std::string url) { _url = std::move(url); }

    void SetOutsideBubbleSize(float scale);
    void SetOutsideBubbleActive(bool active);
    void FadeDestroy(float fadeTime);
    void ZoomBubble();

    void OnUnscaledCollisionEnter(const std::shared_ptr<UnscaledCollision>& record) override;
    void OnUnscaledCollisionStay(const std::shared_ptr<UnscaledCollision>& record) override;
    void OnUnscaledCollisionExit(const std::shared_ptr<UnscaledCollision>& record) override;

    void Update() override;

    float drag = 0;
    float rotationMagnitude = 0.5f;
    float finalScale = 1;
    bool _rotate = false;
    bool _isRotating = false;
    bool popped = false;
    engine::Vector3 _rotationVelocity{0};
    engine::Vector3 _velocity{0};
    bool _paused = false;
    std::string imageFileName, destinationPackage;
    // The picture's diameter in the bubble's units (scene data).
    float pictureDiameter = 0.92f;

    engine::Ref<engine::SpriteRenderer> m_outsideBubbleImage, m_popBubbleImage, m_outsideShineImage, _adSpriteRenderer;

private:
    engine::Routine Drift();
    engine::Routine Zoom(float zoomTime);
    engine::Routine Fade(float fadeTime);
    float ScaleX() const;

    bool _docked = false;
    std::string _url;
    engine::Ref<UnscaledPhysicsObject> _physicsObject;
    engine::Ref<BubbleAnimator> _animator;
};

} // namespace KeloLib::KeloAds::CrossPromotion
