/*
 * Turns raw touches into press, leave, return and release on a sprite's face. Update follows one
 * finger at a time: a touch that begins on the face claims the button, its moves switch the colour
 * as it leaves and returns, and its release over the face acts. Both colours derive from the
 * sprite's own colour, so they have to be taken while the button is not pressed.
 */
#include "crosspromo/SpriteButtonClicked.h"

#include "crosspromo/PointerOver.h"
#include "engine/input/Input.h"
#include "engine/net/UrlOpener.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "platform/SystemOverlays.h"

namespace KeloLib::KeloAds::CrossPromotion {

void SpriteButtonClicked::Start() { TakeColours(); }

void SpriteButtonClicked::TakeColours() {
    if (!_spriteBtn) return;
    // The sprite's present colour counts as the released one; with the press effect, an alpha of 1
    // gives a pressed alpha of 0.5.
    _colorReleased = _spriteBtn->color;
    _colorPressed = _colorReleased;
    if (_PressEffect) _colorPressed.a -= 0.5f;
}

void SpriteButtonClicked::InitializeButton(bool pressEffect, std::string url, std::string name,
                                           std::shared_ptr<engine::Sprite> sprite) {
    _PressEffect = pressEffect;
    _url = std::move(url);
    _name = std::move(name);
    if (!_spriteBtn) _spriteBtn = engine::Ref<engine::SpriteRenderer>(GetComponent<engine::SpriteRenderer>());
    // A null sprite keeps the present face.
    if (_spriteBtn && sprite) _spriteBtn->sprite = std::move(sprite);
    // The press colour follows the new press effect even when this runs after Start.
    if (!_pressed) TakeColours();
}

void SpriteButtonClicked::GoToUrl() {
    if (OpenAd) OpenAd();
    engine::OpenUrl(_url);
}

void SpriteButtonClicked::SetColor(const engine::Color& c) {
    if (_spriteBtn) _spriteBtn->color = c;
    for (engine::TextMesh* label : gameObject().GetComponentsInChildren<engine::TextMesh>()) label->color = c;
}

void SpriteButtonClicked::OnPointerDown(bool over) {
    if (!over) return;
    _pressed = true;
    SetColor(_colorPressed);
}

void SpriteButtonClicked::OnPointerUp(bool over) {
    if (over) {
        // The action runs while _pressed still holds, so an InitializeButton call made from it
        // does not take the colours anew.
        if (_url.empty()) {
            if (_callback) _callback();
        } else {
            GoToUrl();
        }
    }
    _pressed = false;
    SetColor(_colorReleased);
}

void SpriteButtonClicked::OnPointerEnter() {
    if (_pressed) SetColor(_colorPressed);
}

void SpriteButtonClicked::OnPointerExit() {
    if (_pressed) SetColor(_colorReleased);
}

void SpriteButtonClicked::Update() {
    if (platform::SystemOverlayHasInput() || !_spriteBtn) return;
    const engine::Collider* face = _spriteBtn->gameObject().GetComponent<engine::Collider>();
    for (const engine::Touch& touch : engine::Input::touches()) {
        const bool over = PointerOver(face, touch.position);
        // A second finger cannot take over a held button: its Began fails the test for a free
        // button here, and the finger test below then skips it.
        if (touch.phase == engine::TouchPhase::Began && finger_ < 0) {
            if (!over) continue;
            finger_ = touch.fingerId;
            over_ = true;
            OnPointerDown(true);
            continue;
        }
        if (touch.fingerId != finger_) continue;
        switch (touch.phase) {
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            // Only crossings of the face's edge are reported, so a resting finger does not set the
            // colours again on every frame.
            if (over != over_) over ? OnPointerEnter() : OnPointerExit();
            over_ = over;
            break;
        case engine::TouchPhase::Ended:
            // Let go before the release acts, so the button can be claimed again whatever the
            // callback does.
            finger_ = -1;
            OnPointerUp(over);
            if (over) OnPointerClick();
            return; // the release may have closed or destroyed this button's panel
        // A cancelled touch restores the look but opens no link and runs no callback.
        case engine::TouchPhase::Canceled:
            finger_ = -1;
            _pressed = false;
            SetColor(_colorReleased);
            break;
        default: break;
        }
    }
}

} // namespace KeloLib::KeloAds::CrossPromotion
