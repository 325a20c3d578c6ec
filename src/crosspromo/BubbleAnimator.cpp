/*
 * Drives the scale and alpha of a bubble's sprites from a state number and a clock that Update
 * advances by unscaled time times speed. SetInteger restarts the clock when the state changes, so
 * each state's curve begins at zero.
 */
#include "crosspromo/BubbleAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace KeloLib::KeloAds::CrossPromotion {

void BubbleAnimator::SetInteger(int state) {
    // Asking for the current state again must not restart the clock, or repeated calls would hold
    // the curve at its start.
    if (state == state_) return;
    state_ = state;
    clock_ = 0;
}

void BubbleAnimator::Update() {
    // Base sizes are read once, after the field has sized the ring for its style.
    engine::Transform* ring = ringSprite ? &ringSprite->transform() : nullptr;
    engine::Transform* shine = shineSprite ? &shineSprite->transform() : nullptr;
    // Negative means not read yet. The wobble multiplies this stored size, so it does not build up
    // over frames.
    if (ring && ringBase_ < 0) ringBase_ = ring->localScale().x;
    if (shine && shineBase_ < 0) shineBase_ = shine->localScale().x;
    if (pop && popBase_ < 0) popBase_ = pop->transform().localScale().x;
    clock_ += engine::Time::unscaledDeltaTime() * speed;
    const float t = clock_;
    float wobble = 1;
    switch (state_) {
    case 0: wobble = 1 + 0.03f * std::sin(t * 3.1f); break;
    case 1: wobble = 1 + 0.12f * std::exp(-t * 4) * std::sin(t * 18) + 0.02f * std::sin(t * 2.3f); break;
    case 2: {
        // Halfway, at 0.175 on the clock, p is 0.5: the wobble is 1.175, the picture's alpha 0.5,
        // and the burst is at full alpha and 1.05 times its base size.
        const float p = std::clamp(t / 0.35f, 0.f, 1.f);
        wobble = 1 + 0.35f * p;
        if (picture) picture->color.a = 1 - p;
        if (ringSprite) ringSprite->color.a = 1 - p;
        if (shineSprite) shineSprite->color.a = 1 - p;
        if (pop) {
            pop->color.a = p < 1 ? std::sin(p * 3.14159f) : 0;
            if (popBase_ > 0) pop->transform().setLocalScale(engine::Vector3(popBase_ * (0.6f + 0.9f * p)));
        }
        break;
    }
    default: break;
    }
    if (ring && ringBase_ > 0) ring->setLocalScale(engine::Vector3(ringBase_ * wobble));
    if (shine && shineBase_ > 0) shine->setLocalScale(engine::Vector3(shineBase_ * wobble));
}

} // namespace KeloLib::KeloAds::CrossPromotion
