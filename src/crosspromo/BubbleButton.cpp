/*
 * Links a bubble's button to the controller found among its parents at Start; while _cpc is empty,
 * InfoPanel and ClosePanel do nothing. ButtonCallback accepts an empty binding, and ClosePanel
 * looks up its own bubble at the moment of the call.
 */
#include "crosspromo/BubbleButton.h"

#include "crosspromo/BubbleController.h"
#include "crosspromo/CrossPromotionController.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace KeloLib::KeloAds::CrossPromotion {

void BubbleButton::Start() {
    _cpc = engine::Ref<CrossPromotionController>(gameObject().GetComponentInParent<CrossPromotionController>());
    _sprite = engine::Ref<engine::SpriteRenderer>(GetComponent<engine::SpriteRenderer>());
}

void BubbleButton::ButtonCallback() {
    if (_callback) _callback();
}

void BubbleButton::InfoPanel(bool value) {
    if (_cpc) _cpc->InfoPanelActive(value);
}

void BubbleButton::ClosePanel() {
    if (_cpc) _cpc->CloseBubble(gameObject().GetComponentInParent<BubbleController>());
}

} // namespace KeloLib::KeloAds::CrossPromotion
