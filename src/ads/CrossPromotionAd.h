#pragma once
#include <string>

namespace Marlo::KeloAds {

// One promoted game of the ads server's list: its store link (with our referrer) and its picture.
class CrossPromotionAd {
public:
    CrossPromotionAd(std::string storeLink, std::string pictureUrl)
        : link(std::move(storeLink)), imageUrl(std::move(pictureUrl)) {}

    const std::string& Link() const { return link; }
    const std::string& ImageUrl() const { return imageUrl; }

private:
    std::string link;
    std::string imageUrl;
};

} // namespace Marlo::KeloAds
