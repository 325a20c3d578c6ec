/*
 * Restarts a scale animation on every enable and runs it until t_ reaches 1.
 */
#include "hud/HudPopIn.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

void HudPopIn::Awake() { baseScale_ = transform().localScale(); }

void HudPopIn::OnEnable() {
    t_ = 0;
    transform().setLocalScale(baseScale_ * startScale);
}

void HudPopIn::Update() {
    if (t_ >= 1) return;
    t_ = std::min(1.f, t_ + engine::Time::unscaledDeltaTime() / seconds);
    // Ease out with a touch of overshoot, like a stamp landing.
    const float u = 1 - t_;
    // At t_ 0.75 k is about 1.07, so the default scale dips to about 0.96 before settling at 1.
    const float k = 1 - u * u * u + 0.12f * std::sin(t_ * 3.14159265f);
    transform().setLocalScale(baseScale_ * (startScale + (1 - startScale) * k));
}
