/*
 * Maps a launch mode to the launch screen's steps, starting from a plan without a panel that goes
 * on to the main menu.
 */
#include "crosspromo/SplashPlan.h"

namespace KeloLib::KeloAds::CrossPromotion {

SplashPlan SplashPlan::For(Modes mode, int continueSetting) {
    SplashPlan plan;
    switch (mode) {
    case Modes::BothAds:
    case Modes::CrossPromotion:
        plan.showPanel = true;
        // Any non-zero setting, negative ones included, asks for the button.
        plan.buttonEnabled = continueSetting != 0;
        plan.markAdOpened = true;
        break;
    case Modes::Interstitial: plan.goOn = GoOn::LaunchInterstitial; break;
    case Modes::None: break;
    }
    return plan;
}

} // namespace KeloLib::KeloAds::CrossPromotion
