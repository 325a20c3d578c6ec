#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <functional>

namespace KeloLib::KeloAds::CrossPromotion {

class BubbleController;
class CrossPromotionController;

// What a bubble does when touched: launched by the first press (sent towards the middle, zoomed),
// dragged and thrown by the finger, popped by a tap once it floats (its store page opens a second
// later and it goes).
class AdBubbleEventHandler : public engine::Component {
public:
    void OnPointerDown();
    void OnPointerHold(engine::Vector3 worldPoint);
    void OnPointerUp() {}
    void OnClick();
    void GetNext();
    void OpenURL();
    void DestroySelf();
    // Counts `seconds` of real time, adding each frame's duration after testing, then runs `callback`.
    engine::Routine WaitRealSeconds(float seconds, std::function<void()> callback);

    BubbleController* bubble();
    bool clicked = false;

private:
    CrossPromotionController* Field() const;
    engine::Ref<BubbleController> _bubble;
};

} // namespace KeloLib::KeloAds::CrossPromotion
