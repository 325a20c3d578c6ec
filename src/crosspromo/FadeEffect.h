#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <functional>

namespace engine {
class SpriteRenderer;
}

namespace KeloLib::KeloAds::CrossPromotion {

// A full-screen sprite for fades, kept across scene loads. A new fade cancels the running one without
// its callback; the callback runs on the first frame whose (scaled) clock has reached the fade's time.
class FadeEffect : public engine::Component {
public:
    void FadeIn(std::function<void()> callback);  // opacity 0 -> 1 over _totalTimeIn
    void FadeOut(std::function<void()> callback); // opacity 1 -> 0 over _totalTimeOut
    bool fading() const { return _fadeRoutine != 0; }

    void Awake() override;

    engine::Ref<engine::SpriteRenderer> _sprite;
    float _totalTimeIn = 2;
    float _totalTimeOut = 2;

private:
    void BeginFade(float from, float to, float total, std::function<void()> callback);
    engine::Routine Fade(float from, float to, float total, std::function<void()> callback);
    void SetOpacity(float a);
    engine::RoutineId _fadeRoutine = 0;
};

} // namespace KeloLib::KeloAds::CrossPromotion
