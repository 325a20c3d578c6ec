#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class GameObject;
struct Touch;
} // namespace engine

namespace KeloLib::KeloAds::CrossPromotion {

class BubbleButton;
class CrossPromotionController;

// The bubble field's touch input, on the field's own object: the first touch, seen through the field's
// camera, presses bubble buttons, launches, drags and pops bubbles, or clears the field when it lands
// on no bubble.
class AdBubbleUIController : public engine::Component {
public:
    void Init();
    void ReadTouch();
    void OnPointerDown(engine::Vector2 screenPoint);
    void OnPointerHold(engine::Vector2 screenPoint, engine::Vector2 screenDelta);
    void OnPointerUp(engine::Vector2 screenPoint);
    void Update() override;

    // Whether a touch belongs to the bubbles (it began on a bubble, a bubble's button or the dimmed
    // background of a running field), so the menus under them leave it alone. Every phase of that
    // finger answers as its beginning did.
    static bool ClaimsTouch(const engine::Touch& touch);

    engine::Ref<CrossPromotionController> cpc;
    bool _is3D = true;
    engine::Ref<engine::Camera> guiCamera;
    bool _initialized = false;
    engine::Ref<engine::GameObject> _blockingCollider;
    engine::Ref<engine::GameObject> _lastClickedGO;
    engine::Ref<BubbleButton> _btnPressed;
    bool moved = false;
    float moveThreshold = 0.1f;

private:
    bool TouchOn(const engine::GameObject& go, engine::Vector2 screenPoint) const;
    // Whether a touch beginning at `screenPoint` lands on something of this field.
    bool Catches(engine::Vector2 screenPoint) const;
};

} // namespace KeloLib::KeloAds::CrossPromotion
