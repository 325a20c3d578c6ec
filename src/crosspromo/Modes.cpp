/*
 * Turns a launch mode into its enumerator's name; a value outside the four cases also gives
 * "None".
 */
#include "crosspromo/Modes.h"

namespace KeloLib::KeloAds::CrossPromotion {

std::string_view ModeName(Modes mode) {
    switch (mode) {
    case Modes::BothAds: return "BothAds";
    case Modes::CrossPromotion: return "CrossPromotion";
    case Modes::Interstitial: return "Interstitial";
    case Modes::None: return "None";
    }
    return "None";
}

} // namespace KeloLib::KeloAds::CrossPromotion
