/*
 * Computes how much fog covers a given distance and how far away fog hides everything, from static
 * settings shared by the whole program. The renderer uses the second figure to cull.
 */
#include "engine/render/RenderSettings.h"

#include <cmath>
#include <limits>

namespace engine {

float RenderSettings::FogAt(float d) {
    if (!fog) return 0;
    switch (fogMode) {
    case FogMode::Linear:
        // An end at or before the start would divide by zero or flip the ramp, so fog becomes a
        // hard step at the end distance.
        return fogEndDistance > fogStartDistance
                   ? math::Clamp01((d - fogStartDistance) / (fogEndDistance - fogStartDistance))
                   : (d >= fogEndDistance ? 1.f : 0.f);
    case FogMode::Exponential: return 1 - std::exp(-fogDensity * d);
    case FogMode::ExponentialSquared: return 1 - std::exp(-(fogDensity * d) * (fogDensity * d));
    }
    return 0;
}

float RenderSettings::FullFogDistance() {
    if (!fog) return std::numeric_limits<float>::infinity();
    // Exponential fog never quite ends: take the distance where what is left is below half a colour step.
    constexpr float lnRest = 6.2383246f; // ln(512)
    switch (fogMode) {
    case FogMode::Linear: return fogEndDistance;
    // Density 0.01 gives about 624 here and about 250 in the squared mode.
    case FogMode::Exponential: return fogDensity > 0 ? lnRest / fogDensity : std::numeric_limits<float>::infinity();
    case FogMode::ExponentialSquared:
        return fogDensity > 0 ? std::sqrt(lnRest) / fogDensity : std::numeric_limits<float>::infinity();
    }
    return std::numeric_limits<float>::infinity();
}

// These values repeat the initialisers in the header, so change both together.
void RenderSettings::Reset() {
    fog = false;
    fogColor = Color(0.5f, 0.5f, 0.5f, 1);
    fogMode = FogMode::Linear;
    fogDensity = 0.01f;
    fogStartDistance = 0;
    fogEndDistance = 300;
    ambientLight = Color(0.2f, 0.2f, 0.2f, 1);
}

} // namespace engine
