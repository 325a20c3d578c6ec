#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>

namespace engine {
class SpriteRenderer;
}

namespace KeloLib::KeloAds::CrossPromotion {

class CrossPromotionController;

// A button on a bubble (3D fields): runs its callback when a touch that began on it ends on it.
// InfoPanel and ClosePanel are what scene data binds the callback to.
class BubbleButton : public engine::Component {
public:
    void ButtonCallback();
    void InfoPanel(bool value);
    void ClosePanel();
    void Start() override;

    std::function<void()> _callback;
    engine::Ref<CrossPromotionController> _cpc;
    engine::Ref<engine::SpriteRenderer> _sprite;
};

} // namespace KeloLib::KeloAds::CrossPromotion
