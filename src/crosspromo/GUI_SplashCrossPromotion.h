#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Sprite;
class SpriteRenderer;
} // namespace engine

namespace KeloLib::KeloAds::CrossPromotion {

class SpriteButtonClicked;

// A game the launch scene knows: its code, picture, button face and store link.
struct crossPromotionAdsButton {
    std::string _id;
    std::shared_ptr<engine::Sprite> _spriteImage;
    std::shared_ptr<engine::Sprite> _spriteButton;
    std::string _url;
};

// One slot of the panel.
struct SpriteObjects {
    engine::Ref<engine::SpriteRenderer> _adImage;
    engine::Ref<SpriteButtonClicked> _buttonClick;
};

// The launch screen's cross-promotion panel: up to two of the maker's games, chosen and ordered by
// the setting "splash_crosspromotion_ad_order" through the catalogue, each opening its store page,
// and an info panel. The launch screen decides whether it shows (SplashPlan).
class GUI_SplashCrossPromotion : public engine::Component {
public:
    // Every slot's button runs `callbackOpen` just before it opens its link.
    void Initialize(const std::function<void()>& callbackOpen);
    bool Initialized() const { return _initialized; }
    void ShowInfoPanel();
    void CloseInfoPanel();

    void Start() override;

    // Scene data; no list at all (nullopt) leaves the slots as they are.
    std::optional<std::vector<crossPromotionAdsButton>> _adsInfo;
    std::vector<SpriteObjects> _adsButton;
    engine::Ref<engine::GameObject> _panelCrossPromotion;
    engine::Ref<engine::GameObject> _panelInfo;
    std::vector<std::string> _AdsOrder;

    static constexpr int kSlots = 2;

private:
    bool _initialized = false;
};

} // namespace KeloLib::KeloAds::CrossPromotion
