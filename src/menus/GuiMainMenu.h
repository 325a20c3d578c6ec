#pragma once
#include "ads/IKeloListener.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "menus/MenuScreen.h"

namespace KeloLib::KeloAds::CrossPromotion {
class CrossPromotionController;
}

// The title screen: play (to the garage), options, achievements, leaderboard, exit by the back key
// through the ads facade's exit placement. Shows the new-cars popup once.
class GuiMainMenu : public MenuScreen, public IKeloListener {
public:
    void Start() override;
    void OnDestroy() override;
    void OnTouchEnded(engine::GameObject* hit, engine::Vector2 position) override;
    void Back() override;
    void OnAdClose(Placements placement, bool result) override;

    engine::Ref<KeloLib::KeloAds::CrossPromotion::CrossPromotionController> _cpc;
    engine::Ref<engine::GameObject> guinew;
    engine::Ref<engine::GameObject> _guiPopup;
    engine::Template _guiPopupTemplate;

protected:
    bool KeysBlocked() const override { return static_cast<bool>(guinew); }

private:
    bool listening_ = false;
};
