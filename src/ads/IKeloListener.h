#pragma once
#include "ads/Placements.h"

// A screen that cares about ads. Register with KeloAds::AddListener when it starts and remove it when
// it goes: the facade does not own listeners and holds them as plain pointers, so a listener must be
// removed before it is destroyed (a component does it in OnDestroy). Debug builds check the rule: a
// listener destroyed while still registered with the live facade stops the game with an assertion.
// Act on your own placement only. For Load/Win/Lose/Exit `result` is true when an interstitial was
// shown; for AdRewarded, when the reward was earned.
class IKeloListener {
public:
    virtual ~IKeloListener();
    virtual void OnAdClose(Placements placement, bool result) = 0;
};
