/*
 * Turns an ad moment into its name as fixed text, which the caller must not free.
 */
#include "ads/EventType.h"

namespace Marlo::KeloAds {

const char* EventTypeName(EventType type) {
    switch (type) {
    case EventType::ON_WIN: return "ON_WIN";
    case EventType::ON_DIE: return "ON_DIE";
    case EventType::ON_LOADED: return "ON_LOADED";
    case EventType::ON_EXIT: return "ON_EXIT";
    case EventType::ON_MORE_GAME: return "ON_MORE_GAME";
    case EventType::ON_CUSTOMEVENT: return "ON_CUSTOMEVENT";
    case EventType::ON_REWARDED: return "ON_REWARDED";
    case EventType::ON_REWARDINTERSTITIAL: return "ON_REWARDINTERSTITIAL";
    case EventType::ON_TIMER: return "ON_TIMER";
    case EventType::ON_GETCOINS: return "ON_GETCOINS";
    case EventType::NONE: return "NONE";
    }
    // Reached only by a number cast from outside 0 to 10. Leaving out a default case lets
    // compilers warn when a new moment has no name.
    return "NONE";
}

} // namespace Marlo::KeloAds
