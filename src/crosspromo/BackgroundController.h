#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Collider;
class SpriteRenderer;
} // namespace engine

namespace KeloLib::KeloAds::CrossPromotion {

// The dimming behind launched bubbles: fades its sprite in or out on real time; its collider takes the
// touches over the screen while it is up (switched off at the end of the fade out).
class BackgroundController : public engine::Component {
public:
    void FadeIn(float fadeTime, float alpha);
    void FadeOut(float fadeTime);
    float opacity() const;

    void Awake() override;

    bool isActive = false;
    engine::Ref<engine::Collider> col;

private:
    engine::Routine Fade(float fadeTime, float target, bool disableAtEnd);
    engine::SpriteRenderer* Sprite() const;
};

} // namespace KeloLib::KeloAds::CrossPromotion
