/*
 * Copies the bar material's "_Width", clamped to 0..1, into the fill's x scale, writing only on a
 * change.
 */
#include "startup/LoadingBar.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"

#include <algorithm>

void LoadingBar::LateUpdate() {
    if (!bar || !fill) return;
    engine::Vector3 s = fill->localScale();
    const float w = std::clamp(bar->GetFloat("_Width"), 0.f, 1.f);
    if (s.x == w) return;
    s.x = w;
    fill->setLocalScale(s);
}
