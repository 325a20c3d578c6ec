/*
 * Fills the panel's slots in Start by matching the ordered codes against the scene's list of
 * games, and gives the slot buttons a hook that runs before their link opens. Start writes
 * pictures and links while Initialize writes only the hooks, so the two can run in either order.
 */
#include "crosspromo/GUI_SplashCrossPromotion.h"

#include "crosspromo/CrossPromotionManager.h"
#include "crosspromo/SpriteButtonClicked.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace KeloLib::KeloAds::CrossPromotion {

void GUI_SplashCrossPromotion::Start() {
    if (_panelInfo)
        if (auto* info = _panelInfo->GetComponentInChildren<SpriteButtonClicked>(true))
            info->InitializeButton(false, "", "", nullptr);
    if (CrossPromotionManager* catalogue = CrossPromotionManager::GetInstance())
        _AdsOrder = catalogue->GetStringList();
    else
        _AdsOrder = {"TK7", "VN4"}; // the setting's default, as the catalogue would give it
    if (!_adsInfo) return;
    int filled = 0;
    for (const std::string& code : _AdsOrder) {
        // An order of exactly one code hides the whole panel before any slot is filled.
        if (_AdsOrder.size() == 1) {
            if (_panelCrossPromotion) _panelCrossPromotion->SetActive(false);
            return;
        }
        // `filled` counts matches, not codes, so an unknown code leaves no gap: with the order
        // "XX;TK7;VN4" and no entry for XX, TK7 takes slot 0 and VN4 slot 1.
        if (filled == kSlots || filled >= static_cast<int>(_adsButton.size())) return;
        for (const crossPromotionAdsButton& entry : *_adsInfo) {
            if (entry._id != code) continue;
            SpriteObjects& slot = _adsButton[static_cast<std::size_t>(filled)];
            if (slot._adImage) slot._adImage->sprite = entry._spriteImage;
            if (slot._buttonClick)
                slot._buttonClick->InitializeButton(true, entry._url, entry._id, entry._spriteButton);
            ++filled;
            // The first entry with the code wins; a code named twice in the order fills two slots.
            break;
        }
    }
}

void GUI_SplashCrossPromotion::Initialize(const std::function<void()>& callbackOpen) {
    for (SpriteObjects& slot : _adsButton)
        if (slot._buttonClick)
            slot._buttonClick->OpenAd = [callbackOpen] {
                if (callbackOpen) callbackOpen();
            };
    _initialized = true;
}

void GUI_SplashCrossPromotion::ShowInfoPanel() {
    if (_panelInfo) _panelInfo->SetActive(true);
}

void GUI_SplashCrossPromotion::CloseInfoPanel() {
    if (_panelInfo) _panelInfo->SetActive(false);
}

} // namespace KeloLib::KeloAds::CrossPromotion
