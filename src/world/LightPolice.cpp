/*
 * Both flares follow one sine of the game time, so they stay in step without any state kept
 * between frames.
 */
#include "world/LightPolice.h"

#include "engine/core/Time.h"
#include "engine/render/LensFlare.h"

#include <algorithm>
#include <cmath>

void LightPolice::Start() {
    if (_LightBlue) _LightBlue->brightness = 0;
    if (_LightRed) _LightRed->brightness = 0.5f;
}

void LightPolice::Update() {
    const float s = std::sin(10.f * static_cast<float>(engine::Time::time()));
    if (_LightBlue) _LightBlue->brightness = std::clamp(s, 0.f, 0.5f);
    // Red goes out once s reaches 0.5, where blue hits its cap: at s = 0.3 blue is 0.3 and red
    // still 0.5.
    if (_LightRed) _LightRed->brightness = s < 0.5f ? 0.5f : 0.f;
}
