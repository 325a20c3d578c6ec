#pragma once
#include "ads/CrossPromotionAd.h"

#include <string>
#include <vector>

namespace Marlo::KeloAds {

// The ads library's list of promoted games, filled from the ads server's answer and never cleared.
// The game's own catalogue reads it as text (GetCrossPromotionAds).
class CrossPromotionManager {
public:
    // Appends a game; nothing when either text is empty.
    void AddCrossPromotionAd(const std::string& url, const std::string& imageUrl);
    // "" for an empty list, else N, "#", then each link, "#", picture, "#".
    std::string GetCrossPromotionAds() const;
    const std::vector<CrossPromotionAd>& ads() const { return _ads; }

private:
    std::vector<CrossPromotionAd> _ads;
};

} // namespace Marlo::KeloAds
