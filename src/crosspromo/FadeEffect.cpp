/*
 * Moves one sprite's opacity linearly over scaled frame time in a coroutine. Both directions share
 * one starter, which keeps the running routine's id so that a newer fade can stop it.
 */
#include "crosspromo/FadeEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace KeloLib::KeloAds::CrossPromotion {

void FadeEffect::Awake() { engine::DontDestroyOnLoad(&gameObject()); }

void FadeEffect::FadeIn(std::function<void()> callback) { BeginFade(0, 1, _totalTimeIn, std::move(callback)); }

void FadeEffect::FadeOut(std::function<void()> callback) { BeginFade(1, 0, _totalTimeOut, std::move(callback)); }

void FadeEffect::BeginFade(float from, float to, float total, std::function<void()> callback) {
    if (_fadeRoutine) StopCoroutine(_fadeRoutine);
    _fadeRoutine = 0;
    // Set at once, because the routine's first step comes only on the next frame.
    SetOpacity(from);
    _fadeRoutine = StartCoroutine(Fade(from, to, total, std::move(callback)));
}

void FadeEffect::SetOpacity(float a) {
    if (_sprite) _sprite->color.a = a;
}

engine::Routine FadeEffect::Fade(float from, float to, float total, std::function<void()> callback) {
    float clock = 0;
    while (true) {
        co_await engine::NextFrame();
        clock += engine::Time::deltaTime();
        // Halfway through a 2-second fade-in the clock is 1, which gives 0 + 1 * 0.5 = 0.5; a
        // total of 0 goes straight to the end value.
        SetOpacity(from + (to - from) * std::clamp(total > 0 ? clock / total : 1.f, 0.f, 1.f));
        if (clock >= total) break;
    }
    // Cleared before the callback, which may start another fade; clearing afterwards would wipe
    // the new routine's id.
    _fadeRoutine = 0;
    if (callback) callback();
}

} // namespace KeloLib::KeloAds::CrossPromotion
