/*
 * Swaps a button's sprite as touches begin, move and end over it. Hits are tested against this
 * very object, while the sprite goes to the objects in its subtree that carry the configured name.
 * `isActive` follows the pressed look, and a disabled button ignores touches.
 */
#include "menus/EffectButton.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "menus/GuiRay.h"

namespace {
constexpr float kDistance = 10.f;

// The object itself and every descendant named `name`.
void ForEachNamed(engine::Transform& t, const std::string& name, auto&& fn) {
    if (t.gameObject().name() == name) fn(t.gameObject());
    for (engine::Transform* child : t.children()) ForEachNamed(*child, name, fn);
}
} // namespace

void EffectButton::ShowSprite(int index) {
    // The index is not checked; it must be 0 to 2.
    const std::shared_ptr<engine::Sprite>& sprite = _Img[static_cast<size_t>(index)];
    ForEachNamed(transform(), _Name_Obj_Sprite, [&](engine::GameObject& go) {
        if (auto* r = go.GetComponent<engine::SpriteRenderer>()) r->sprite = sprite;
    });
}

void EffectButton::OnEnable() { ShowSprite(0); }

void EffectButton::Start() {
    // Puts the disabled look on a button whose `enable` was already false before its first frame.
    if (!enable) ShowSprite(2);
}

void EffectButton::setBtnEnable(bool value) {
    enable = value;
    if (!enable) {
        // Update returns early while disabled, so a press in progress has to be dropped here.
        isActive = false;
        ShowSprite(2);
    } else {
        ShowSprite(0);
    }
}

void EffectButton::Update() {
    if (!enable) return;
    for (const engine::Touch& touch : engine::Input::touches()) {
        engine::GameObject* hit = nullptr;
        switch (touch.phase) {
        case engine::TouchPhase::Began:
            if (GuiRay::HitAny(touch.position, kDistance) == &gameObject()) {
                isActive = true;
                ShowSprite(1);
            }
            break;
        case engine::TouchPhase::Moved:
            // A finger that began elsewhere also presses the button by sliding onto it, and
            // sliding off releases it.
            if (GuiRay::HitAny(touch.position, kDistance) == &gameObject()) {
                isActive = true;
                ShowSprite(1);
            } else {
                isActive = false;
                ShowSprite(0);
            }
            break;
        case engine::TouchPhase::Ended:
            hit = GuiRay::HitAny(touch.position, kDistance);
            if (hit) {
                isActive = false;
                ShowSprite(0);
            }
            break;
        default: break;
        }
    }
}
