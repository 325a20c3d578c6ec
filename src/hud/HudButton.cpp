/*
 * Blends a control's scale and plate colours between released and pressed looks through one
 * weight, driven by the held flags that HUD refills in its Update.
 */
#include "hud/HudButton.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

void HudButton::Awake() {
    baseScale_ = transform().localScale();
    baseColors_.clear();
    // A null plate still gets an entry, keeping baseColors_ in step with plates by index.
    for (const auto& m : plates) baseColors_.push_back(m ? m->color() : engine::Color::White());
}

void HudButton::LateUpdate() {
    pressed_ = hud && hud->IsHeld(control);
    const float target = pressed_ ? 1.f : 0.f;
    if (weight_ == target) return;
    // Pressing snaps, releasing eases back over a fifth of a second.
    const float dt = engine::Time::unscaledDeltaTime();
    // From full weight, 0.1 s after release leaves 0.5.
    weight_ = pressed_ ? 1.f : engine::math::MoveTowards(weight_, 0.f, dt * 5.f);
    transform().setLocalScale(baseScale_ * (1.f + pressedScale * weight_));
    for (size_t i = 0; i < plates.size(); ++i)
        if (plates[i]) plates[i]->setColor(engine::Color::Lerp(baseColors_[i], pressedColor, pressedMix * weight_));
}
