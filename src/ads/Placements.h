#pragma once

// Which ad moment an ad-closed report belongs to.
enum class Placements : int {
    Load = 0,           // launch interstitial closed or skipped; also right after ShowBanner
    Win = 1,            // win interstitial closed or skipped
    Lose = 2,           // lose interstitial closed or skipped
    Exit = 3,           // exit interstitial closed or skipped
    AdRewarded = 4,     // rewarded video earned its reward, or could not be shown
    AdInterstitial = 5, // interstitial asked through the editor platform closed
};

enum class BannerPosition : int {
    unknown = 0,
    up = 1,
    down = 2,
};

// "Load", "Win", ...; "?" out of range.
const char* ToString(Placements placement);
