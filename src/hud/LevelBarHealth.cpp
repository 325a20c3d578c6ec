/*
 * Keeps the bar's value in the material alone: setHealth writes it there, and LateUpdate reads it
 * back to set the fill's x scale and colour, so a value set during Update shows in the same frame.
 */
#include "hud/LevelBarHealth.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"

#include <algorithm>

namespace {
// Colours at the values 1, 0.5 and 0. LateUpdate blends between neighbours: 0.75 is halfway from
// kHalf to kFull, 0.25 halfway from kLow to kHalf, and both blends meet in kHalf at 0.5.
constexpr engine::Color kFull = engine::Color(0.22f, 0.86f, 0.38f, 1.f);
constexpr engine::Color kHalf = engine::Color(1.f, 0.72f, 0.12f, 1.f);
constexpr engine::Color kLow = engine::Color(0.95f, 0.20f, 0.18f, 1.f);
} // namespace

// Without a material the bar reads as empty.
float LevelBarHealth::health() const { return _healthBar ? _healthBar->GetFloat("_Width") : 0.f; }

void LevelBarHealth::setHealth(float value) {
    if (_healthBar) _healthBar->SetFloat("_Width", std::clamp(value, 0.f, 1.f));
}

void LevelBarHealth::LateUpdate() {
    if (!_healthBar || !fill) return;
    const float w = health();
    engine::Vector3 s = fill->localScale();
    if (s.x != w) {
        s.x = w;
        fill->setLocalScale(s);
    }
    // Our renderer knows no "_Width", so the bar's colour and length are derived from it here.
    const engine::Color c =
        w > 0.5f ? engine::Color::Lerp(kHalf, kFull, (w - 0.5f) * 2.f) : engine::Color::Lerp(kLow, kHalf, w * 2.f);
    if (!(_healthBar->color() == c)) _healthBar->setColor(c);
}
