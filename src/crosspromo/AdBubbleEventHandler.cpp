/*
 * Carries one bubble from its place in the dock to its end. A press launches it and enters it in
 * the parent field's list and count, a short wait later GetNext undocks it, and from then on a tap
 * can pop it, which takes it out of the field again. Dragging sets its velocity in either state.
 * The delays are coroutines that count unscaled time.
 */
#include "crosspromo/AdBubbleEventHandler.h"

#include "crosspromo/BubbleAnimator.h"
#include "crosspromo/BubbleController.h"
#include "crosspromo/CrossPromoRunLog.h"
#include "crosspromo/CrossPromotionController.h"
#include "crosspromo/UnscaledPhysicsObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/UrlOpener.h"

#include <algorithm>

namespace KeloLib::KeloAds::CrossPromotion {

using engine::Vector3;

BubbleController* AdBubbleEventHandler::bubble() {
    if (!_bubble) _bubble = engine::Ref<BubbleController>(GetComponent<BubbleController>());
    return _bubble.get();
}

CrossPromotionController* AdBubbleEventHandler::Field() const {
    engine::Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<CrossPromotionController>() : nullptr;
}

// Works once per bubble, since `clicked` is never cleared here. The speed grows with the distance
// from the parent's origin: at local (2, -1) with scale 0.5 the velocity is (-3.6, 1.8).
void AdBubbleEventHandler::OnPointerDown() {
    BubbleController* b = bubble();
    if (clicked || !b) return;
    const Vector3 q = transform().localPosition();
    const float s = transform().lossyScale().x;
    // Towards the middle of the field.
    const Vector3 v(-3.6f * q.x * s, -3.6f * q.y * s, 0);
    if (UnscaledPhysicsObject* body = b->physicsObject()) body->velocity = v;
    b->_velocity = v;
    if (CrossPromotionController* field = Field()) {
        // Count and list grow together here and shrink together in OnClick; change them as a pair.
        field->setActiveBubbleCount(field->activeBubbleCount() + 1);
        field->activeBubbles.emplace_back(b);
        field->GetNextAd(1);
        field->CheckPopup();
    }
    b->ZoomBubble();
    if (BubbleAnimator* a = b->animator()) a->SetInteger(1);
    // OnClick ignores a docked bubble, so it cannot be popped before this wait has run GetNext.
    StartCoroutine(WaitRealSeconds(0.3f, [this] { GetNext(); }));
    clicked = true;
    CrossPromoRunLog::BubbleLaunched();
}

void AdBubbleEventHandler::GetNext() {
    BubbleController* b = bubble();
    if (!b) return;
    // Copied from the body because a drag while docked changes the body's velocity and not
    // `_velocity`.
    if (UnscaledPhysicsObject* body = b->physicsObject()) b->_velocity = body->velocity;
    b->setDocked(false);
    engine::Log::Debug("CrossPromotion: bubble speed " + std::to_string(glm::length(b->_velocity)));
    b->_rotate = true;
}

// The velocity is twice the offset from bubble to finger, so a finger 1.5 right and 0.5 up gives
// (3, 1) and the pull weakens as the bubble catches up.
void AdBubbleEventHandler::OnPointerHold(Vector3 w) {
    BubbleController* b = bubble();
    if (!b) return;
    const Vector3 p = transform().position();
    const Vector3 d = Vector3(w.x - p.x, w.y - p.y, 0) * 2.f;
    if (b->docked()) {
        if (UnscaledPhysicsObject* body = b->physicsObject()) body->velocity = d;
    } else {
        b->_velocity = d;
    }
}

void AdBubbleEventHandler::OnClick() {
    BubbleController* b = bubble();
    // A popping bubble is popped once: a second tap must not count it out of the field again.
    if (!b || b->docked() || b->popped) return;
    StartCoroutine(WaitRealSeconds(1, [this] { OpenURL(); }));
    StartCoroutine(WaitRealSeconds(1, [this] { DestroySelf(); }));
    if (BubbleAnimator* a = b->animator()) a->SetInteger(2);
    b->popped = true;
    CrossPromoRunLog::BubblePopped();
    if (CrossPromotionController* field = Field()) {
        field->SendBubbleClicked(b);
        std::erase_if(field->activeBubbles, [b](const engine::Ref<BubbleController>& x) { return x.get() == b; });
        // With two bubbles launched, the first pop leaves 1 and the second 0, and the field is
        // then released as if its background had been tapped.
        field->setActiveBubbleCount(field->activeBubbleCount() - 1);
        if (field->activeBubbleCount() <= 0) field->OnBackgroundRelease();
    }
}

void AdBubbleEventHandler::OpenURL() {
    if (BubbleController* b = bubble()) engine::OpenUrl(b->url());
}

void AdBubbleEventHandler::DestroySelf() { engine::Destroy(&gameObject()); }

// The parameters are taken by value so that they live in the coroutine across its suspensions; a
// reference could dangle. Waiting 1 second with frames of 0.4 ends on the third, at 1.2.
engine::Routine AdBubbleEventHandler::WaitRealSeconds(float seconds, std::function<void()> callback) {
    float elapsed = 0;
    while (elapsed < seconds) {
        co_await engine::NextFrame();
        elapsed += engine::Time::unscaledDeltaTime();
    }
    if (callback) callback();
}

} // namespace KeloLib::KeloAds::CrossPromotion
