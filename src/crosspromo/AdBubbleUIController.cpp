/*
 * Turns the first finger's touch into presses, drags and taps on bubbles and buttons, by ray
 * against 3D colliders or by point against 2D ones. A press remembers the object it hit, a hold
 * drags it, and the release decides between a tap, a button callback and a background release.
 * Separately, ClaimsTouch tells other readers of the input whether a finger belongs to the
 * bubbles, keeping its record per finger and shared by all controllers. Init must find a
 * CrossPromotionController first, or touches are ignored.
 */
#include "crosspromo/AdBubbleUIController.h"

#include "crosspromo/AdBubbleEventHandler.h"
#include "crosspromo/BubbleButton.h"
#include "crosspromo/Collider2D.h"
#include "crosspromo/CrossPromotionController.h"
#include "crosspromo/Physics2D.h"
#include "crosspromo/UnscaledPhysicsObject.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "platform/SystemOverlays.h"

#include <map>

namespace KeloLib::KeloAds::CrossPromotion {

using engine::Vector2;
using engine::Vector3;

namespace {

// A null, inactive or disabled collider counts as a miss, so callers can pass the result of
// GetComponent unchecked. Hits farther than 1000 units are not found.
bool RayHits(const engine::Collider* c, const engine::Ray& ray, engine::RaycastHit& hit) {
    return c && c->isActiveAndEnabled() && c->Raycast(ray, hit, 1000);
}

// Fingers whose touch began on the bubbles: the frame it began in, and the frame it ended in (0 while down).
struct Claim {
    std::uint64_t began = 0, ended = 0;
};
// Keyed by finger id. An entry outlives its touch and is removed or replaced when the same id
// begins again.
std::map<int, Claim>& Claimed() {
    static std::map<int, Claim> fingers;
    return fingers;
}

} // namespace

// Looks for the controller on this object, then up its parents. Without one it returns early,
// leaving `_initialized` as it was. A repeated call refreshes the references but keeps the
// blocking collider it has already made.
void AdBubbleUIController::Init() {
    cpc = engine::Ref<CrossPromotionController>(GetComponent<CrossPromotionController>());
    if (!cpc)
        cpc = engine::Ref<CrossPromotionController>(gameObject().GetComponentInParent<CrossPromotionController>());
    if (!cpc) return;
    _is3D = cpc->Is3D();
    guiCamera = engine::Ref<engine::Camera>(cpc->guiCamera());
    if (!_blockingCollider) {
        engine::GameObject* block = engine::GameObject::Create("BlockingCollider", &cpc->transform());
        block->transform().setLocalPosition({0, 0, 1});
        block->setLayer(cpc->gameObject().layer());
        if (_is3D)
            block->AddComponent<engine::BoxCollider>()->setSize({1, 1, 0.1f});
        else
            block->AddComponent<BoxCollider2D>()->size = {1, 1};
        // Starts inactive; a press on a bubble in 3D mode switches it on and the release switches
        // it off.
        block->SetActive(false);
        _blockingCollider = engine::Ref<engine::GameObject>(block);
    }
    _initialized = true;
}

void AdBubbleUIController::Update() { ReadTouch(); }

void AdBubbleUIController::ReadTouch() {
    // While a system overlay takes the input, touches are dropped here, before they can reach a
    // bubble behind it.
    if (!_initialized || !guiCamera || platform::SystemOverlayHasInput()) return;
    if (engine::Input::touchCount() == 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    switch (touch.phase) {
    case engine::TouchPhase::Began: OnPointerDown(touch.position); break;
    case engine::TouchPhase::Ended: OnPointerUp(touch.position); break;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary: OnPointerHold(touch.position, touch.deltaPosition); break;
    case engine::TouchPhase::Canceled: break;
    }
}

// Finds what lies under the finger and remembers it in `_lastClickedGO` for the hold and release.
// In 3D mode buttons are tried before bubbles, so a button in front of a bubble takes the press. A
// press that reaches neither a button nor a bubble handler goes to the background.
void AdBubbleUIController::OnPointerDown(Vector2 screenPoint) {
    if (!cpc) return;
    if (!_is3D) {
        const Vector3 w = guiCamera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
        if (Collider2D* c = Physics2D::OverlapPoint({w.x, w.y})) {
            _lastClickedGO = engine::Ref<engine::GameObject>(&c->gameObject());
            moved = false;
            if (auto* handler = c->GetComponent<AdBubbleEventHandler>()) {
                handler->OnPointerDown();
                return;
            }
        }
        cpc->OnBackgroundTouch();
        return;
    }
    const engine::Ray ray = guiCamera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    engine::RaycastHit hit;
    // Cleared first so that a button from an earlier press cannot fire on this release.
    _btnPressed.reset();
    for (BubbleButton* b : engine::FindObjectsOfType<BubbleButton>(false))
        if (RayHits(b->GetComponent<engine::Collider>(), ray, hit)) {
            _btnPressed = engine::Ref<BubbleButton>(b);
            _lastClickedGO = engine::Ref<engine::GameObject>(&b->gameObject());
        }
    if (_btnPressed) return;
    for (UnscaledPhysicsObject* body : engine::FindObjectsOfType<UnscaledPhysicsObject>(false)) {
        if (!RayHits(body->collider3D(), ray, hit)) continue;
        _lastClickedGO = engine::Ref<engine::GameObject>(&body->gameObject());
        moved = false;
        if (auto* handler = body->GetComponent<AdBubbleEventHandler>()) {
            if (_blockingCollider) {
                // The collider follows the finger in x and y and keeps its own depth.
                _blockingCollider->transform().setPosition(
                    {hit.point.x, hit.point.y, _blockingCollider->transform().position().z});
                _blockingCollider->SetActive(true);
            }
            handler->OnPointerDown();
            return;
        }
    }
    cpc->OnBackgroundTouch();
}

void AdBubbleUIController::OnPointerHold(Vector2 screenPoint, Vector2 delta) {
    // Small jitters are skipped so that a tap stays a tap. The test is on the delta of one call,
    // not on the whole path: a delta of (3, 4) has length 5 and counts as a drag when the
    // threshold is 5 or less.
    if (!_lastClickedGO || glm::length(delta) < moveThreshold) return;
    // Stays set until a later press on a bubble clears it, so returning to the starting point does
    // not turn a drag back into a tap.
    moved = true;
    auto* handler = _lastClickedGO->GetComponent<AdBubbleEventHandler>();
    if (!handler) return;
    const Vector3 w = guiCamera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 1});
    if (_blockingCollider)
        _blockingCollider->transform().setPosition({w.x, w.y, _blockingCollider->transform().position().z});
    handler->OnPointerHold(w);
}

// Tests the object's own collider alone, so whatever else lies under the finger does not matter.
bool AdBubbleUIController::TouchOn(const engine::GameObject& go, Vector2 screenPoint) const {
    if (_is3D) {
        engine::RaycastHit hit;
        return RayHits(go.GetComponent<engine::Collider>(),
                       guiCamera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0}), hit);
    }
    const Vector3 w = guiCamera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    const Collider2D* own = go.GetComponent<Collider2D>();
    return own && own->isActiveAndEnabled() && own->OverlapPoint({w.x, w.y});
}

// Three outcomes. A bubble is clicked if the finger did not drag and is still on it, a button
// fires if the finger is still on it, and a release with neither remembered goes to the
// background. A drag that ends on a bubble therefore does nothing more than let go of it.
void AdBubbleUIController::OnPointerUp(Vector2 screenPoint) {
    if (_blockingCollider) _blockingCollider->SetActive(false);
    if (!cpc) return;
    if (_lastClickedGO) {
        if (auto* handler = _lastClickedGO->GetComponent<AdBubbleEventHandler>()) {
            if (!moved && TouchOn(*_lastClickedGO, screenPoint)) handler->OnClick();
            _lastClickedGO.reset();
            return;
        }
        if (_btnPressed) {
            // Unlike for bubbles, `moved` is not asked here: sliding about on a button and
            // releasing on it still presses it.
            if (TouchOn(*_lastClickedGO, screenPoint)) _btnPressed->ButtonCallback();
            _lastClickedGO.reset();
            _btnPressed.reset();
            return;
        }
    }
    cpc->OnBackgroundRelease();
}

// Answers whether a press at this point would concern the bubbles, without changing any state, so
// it can be asked at any time. The background collider is tested by ray in both modes, and when it
// is hit the whole touch is caught.
bool AdBubbleUIController::Catches(Vector2 p) const {
    if (!_initialized || !cpc || !guiCamera || !gameObject().activeInHierarchy()) return false;
    const engine::Ray ray = guiCamera->ScreenPointToRay({p.x, p.y, 0});
    engine::RaycastHit hit;
    if (cpc->_bgCollider && RayHits(cpc->_bgCollider.get(), ray, hit)) return true;
    if (_is3D) {
        for (BubbleButton* b : engine::FindObjectsOfType<BubbleButton>(false))
            if (RayHits(b->GetComponent<engine::Collider>(), ray, hit)) return true;
        // Bodies without an event handler are passed over, since a press on them is not handled as
        // a bubble's.
        for (UnscaledPhysicsObject* body : engine::FindObjectsOfType<UnscaledPhysicsObject>(false))
            if (body->GetComponent<AdBubbleEventHandler>() && RayHits(body->collider3D(), ray, hit)) return true;
        return false;
    }
    const Vector3 w = guiCamera->ScreenToWorldPoint({p.x, p.y, 0});
    for (Collider2D* c : Collider2D::All())
        if (c->GetComponent<AdBubbleEventHandler>() && c->OverlapPoint({w.x, w.y})) return true;
    return false;
}

// Decides when the touch begins and repeats that decision until it ends, wherever the finger goes.
// A finger whose beginning was not claimed, or not asked about, is refused in its later phases.
// For a touch claimed in frame 100 and ended in frame 140, the answer is true up to and including
// 140.
bool AdBubbleUIController::ClaimsTouch(const engine::Touch& touch) {
    auto& claimed = Claimed();
    const std::uint64_t frame = engine::Time::frameCount();
    auto it = claimed.find(touch.fingerId);
    if (touch.phase == engine::TouchPhase::Began) {
        // The first answer of a frame stands for every later asker, even once a launched bubble moved.
        if (it != claimed.end() && it->second.began == frame) return true;
        // Finger ids are reused, so the claim of an earlier touch must not pass to this one.
        if (it != claimed.end()) claimed.erase(it);
        if (!engine::Engine::CurrentOrNull()) return false;
        for (AdBubbleUIController* ui : engine::FindObjectsOfType<AdBubbleUIController>(false))
            if (ui->Catches(touch.position)) {
                claimed[touch.fingerId] = {frame, 0};
                return true;
            }
        return false;
    }
    if (it == claimed.end()) return false;
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
        // The first asker stamps the ending frame; others asking in that same frame still get
        // true, and from the next frame on the claim is over.
        if (it->second.ended == 0) it->second.ended = frame;
        return it->second.ended == frame;
    }
    return it->second.ended == 0;
}

} // namespace KeloLib::KeloAds::CrossPromotion
