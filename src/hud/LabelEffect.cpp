/*
 * Multiplies a sine wave by an eased on/off weight and applies the result to scale and plate
 * colour, so switching the effect never makes the plate jump.
 */
#include "hud/LabelEffect.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

#include <cmath>
#include <numbers>

namespace {
constexpr engine::Color kGlow = engine::Color(0.25f, 0.95f, 0.45f, 0.85f);
constexpr float kPulsesPerSecond = 3.f;
constexpr float kEaseSeconds = 0.25f;
} // namespace

void LabelEffect::SetBool(std::string_view name, bool value) {
    if (name == "efecto") efecto_ = value;
}

bool LabelEffect::GetBool(std::string_view name) const { return name == "efecto" && efecto_; }

void LabelEffect::Awake() {
    baseScale_ = transform().localScale();
    if (plate) baseColor_ = plate->color();
}

void LabelEffect::Update() {
    // Real time: checkpoints are passed while the race runs, but the pulse must not stall if it freezes.
    const float dt = engine::Time::unscaledDeltaTime();
    const float before = weight_;
    weight_ = engine::math::MoveTowards(weight_, efecto_ ? 1.f : 0.f, dt / kEaseSeconds);
    // Testing the previous weight too lets the frame that reaches 0 run on and write back the
    // original scale and colour.
    if (weight_ == 0 && before == 0) return;
    phase_ = std::fmod(phase_ + dt * kPulsesPerSecond, 1.f);
    const float wave = 0.5f + 0.5f * std::sin(phase_ * 2 * std::numbers::pi_v<float>);
    // Halfway through easing in, a wave at its peak gives 0.5, which is a 4% growth at the default
    // pulseScale.
    const float k = weight_ * wave;
    transform().setLocalScale(baseScale_ * (1.f + pulseScale * k));
    if (plate) plate->setColor(engine::Color::Lerp(baseColor_, kGlow, 0.6f * k));
}
