#pragma once
#include "crosspromo/Modes.h"

namespace KeloLib::KeloAds::CrossPromotion {

// What the launch screen does in each cross-promotion mode: whether the panel shows, whether it then
// waits for a Continue button, and what going on means.
struct SplashPlan {
    enum class GoOn { LoadMainMenu, LaunchInterstitial };
    bool showPanel = false;
    // Only meaningful with the panel: a Continue button instead of going on by itself.
    bool buttonEnabled = false;
    GoOn goOn = GoOn::LoadMainMenu;
    // Opening a game from the panel marks the launch screen so the return to the app goes on.
    bool markAdOpened = false;

    // `continueSetting`: the setting "splash_crosspromotion_btn_continue".
    static SplashPlan For(Modes mode, int continueSetting);
};

} // namespace KeloLib::KeloAds::CrossPromotion
