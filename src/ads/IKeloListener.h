#pragma once
#include "ads/Placements.h"

// A screen that cares about ads. Register with KeloAds::AddListener when it starts and remove it when
// it goes (the facade does not own listeners and keeps no weak reference). Act on your own placement
// only. For Load/Win/Lose/Exit `result` is true when an interstitial was shown; for AdRewarded, when
// the reward was earned.
class IKeloListener {
public:
    virtual ~IKeloListener() = default;
    virtual void OnAdClose(Placements placement, bool result) = 0;
};
