#pragma once
#include <string_view>

namespace KeloLib::KeloAds::CrossPromotion {

// What the launch screen shows: the promotion panel and the launch ad, one of them, or neither.
enum class Modes { BothAds = 0, CrossPromotion = 1, Interstitial = 2, None = 3 };

std::string_view ModeName(Modes mode);

} // namespace KeloLib::KeloAds::CrossPromotion
