/*
 * Fades the sprite found on or below this object from its present alpha to a target on unscaled
 * time, so stopped game time does not hold a fade up. FadeIn and FadeOut both stop the running
 * coroutines before starting Fade, so only one fade writes the alpha. The collider goes on as soon
 * as a fade in begins, but off only after a fade out has finished.
 */
#include "crosspromo/BackgroundController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace KeloLib::KeloAds::CrossPromotion {

void BackgroundController::Awake() {
    if (!col) col = engine::Ref<engine::Collider>(GetComponent<engine::Collider>());
}

engine::SpriteRenderer* BackgroundController::Sprite() const {
    return gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
}

float BackgroundController::opacity() const {
    const engine::SpriteRenderer* s = Sprite();
    return s ? s->color.a : 0;
}

void BackgroundController::FadeIn(float fadeTime, float alpha) {
    StopAllCoroutines();
    isActive = true;
    if (col) col->setEnabled(true);
    StartCoroutine(Fade(fadeTime, alpha, false));
}

void BackgroundController::FadeOut(float fadeTime) {
    StopAllCoroutines();
    isActive = false;
    StartCoroutine(Fade(fadeTime, 0, true));
}

engine::Routine BackgroundController::Fade(float fadeTime, float target, bool disableAtEnd) {
    // Starting from the current alpha avoids a jump: a fade in cut short at 0.3 fades out from
    // 0.3.
    const float from = opacity();
    float elapsed = 0;
    while (elapsed < fadeTime) {
        co_await engine::NextFrame();
        elapsed += engine::Time::unscaledDeltaTime();
        if (engine::SpriteRenderer* s = Sprite())
            s->color.a = from + (target - from) * std::clamp(fadeTime > 0 ? elapsed / fadeTime : 1.f, 0.f, 1.f);
    }
    // Lands exactly on the target, and does the whole job when fadeTime is zero or less and the
    // loop never runs.
    if (engine::SpriteRenderer* s = Sprite()) s->color.a = target;
    if (disableAtEnd && col) col->setEnabled(false);
}

} // namespace KeloLib::KeloAds::CrossPromotion
