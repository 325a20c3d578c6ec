#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace KeloLib::KeloAds::CrossPromotion {

// The bubble's three looks, played on real time from an integer "state": 0 docked (the ring breathes),
// 1 launched (a wobble that settles), 2 popped (the picture and ring fade while the burst grows).
// `speed` scales the clock (15 while two bubbles are pressed together: they jiggle). Acts on the
// bubble's parts only, never on the bubble's own scale, which the zoom owns.
class BubbleAnimator : public engine::Component {
public:
    void SetInteger(int state);
    int GetInteger() const { return state_; }
    float speed = 1;

    void Update() override;

    engine::Ref<engine::SpriteRenderer> picture;
    engine::Ref<engine::SpriteRenderer> pop;
    // Ring and shine wobble together.
    engine::Ref<engine::SpriteRenderer> ringSprite;
    engine::Ref<engine::SpriteRenderer> shineSprite;

private:
    int state_ = 0;
    float clock_ = 0;
    float ringBase_ = -1, shineBase_ = -1, popBase_ = -1;
};

} // namespace KeloLib::KeloAds::CrossPromotion
