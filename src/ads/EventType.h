#pragma once

namespace Marlo::KeloAds {

// The moment an ad belongs to.
enum class EventType : int {
    ON_WIN = 0,
    ON_DIE = 1,
    ON_LOADED = 2,
    ON_EXIT = 3,
    ON_MORE_GAME = 4,
    ON_CUSTOMEVENT = 5,
    ON_REWARDED = 6,
    ON_REWARDINTERSTITIAL = 7,
    ON_TIMER = 8,
    ON_GETCOINS = 9,
    NONE = 10,
};

// "ON_WIN", ...; "NONE" out of range.
const char* EventTypeName(EventType type);

} // namespace Marlo::KeloAds
