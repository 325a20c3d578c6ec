/*
 * Turns a placement into fixed text; a number outside 0 to 5 falls past the switch to "?".
 */
#include "ads/Placements.h"

const char* ToString(Placements placement) {
    switch (placement) {
    case Placements::Load: return "Load";
    case Placements::Win: return "Win";
    case Placements::Lose: return "Lose";
    case Placements::Exit: return "Exit";
    case Placements::AdRewarded: return "AdRewarded";
    case Placements::AdInterstitial: return "AdInterstitial";
    }
    return "?";
}
