/*
 * Collects promoted games in the order they are added, duplicates included, and writes them out as
 * one text.
 */
#include "ads/CrossPromotionManager.h"

namespace Marlo::KeloAds {

void CrossPromotionManager::AddCrossPromotionAd(const std::string& url, const std::string& imageUrl) {
    if (url.empty() || imageUrl.empty()) return;
    _ads.emplace_back(url, imageUrl);
}

std::string CrossPromotionManager::GetCrossPromotionAds() const {
    if (_ads.empty()) return {};
    // Two games (L1, P1) and (L2, P2) give "2#L1#P1#L2#P2#".
    std::string text = std::to_string(_ads.size()) + "#";
    for (const CrossPromotionAd& ad : _ads) text += ad.Link() + "#" + ad.ImageUrl() + "#";
    return text;
}

} // namespace Marlo::KeloAds
