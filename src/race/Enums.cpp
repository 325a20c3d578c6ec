/*
 * Gives enum values their fixed names for reports and logs, by switch for states and modes and by
 * table for road kinds.
 */
#include "race/Enums.h"

const char* ToString(eGameState state) {
    switch (state) {
    case eGameState::play: return "play";
    case eGameState::end: return "end";
    case eGameState::pause: return "pause";
    case eGameState::begin: return "begin";
    case eGameState::revive: return "revive";
    }
    // Reached only by a number cast to the enum that matches no case.
    return "?";
}

const char* ToString(eGameMode mode) {
    switch (mode) {
    case eGameMode::OneWay: return "OneWay";
    case eGameMode::TwoWay: return "TwoWay";
    case eGameMode::Race: return "Race";
    }
    return "?";
}

const char* ToString(eRoadType kind) {
    // Indexed by the enum's number, so the order must follow eRoadType exactly: names[22] is
    // "City". A new kind needs its name here and a higher kRoadTypeCount.
    static const char* const names[kRoadTypeCount] = {
        "TokyoCity",        "TokyoSuburbs",     "TokyoBridgeStart", "TokyoBridgeEnd", "Forest",       "ForestToCity",
        "ForestToAcker",    "AckerToFores",     "AckerToCity",      "Acker",          "CanyonBridge", "CanyonA",
        "CanyonB",          "CanyonC",          "Tunnel",           "Tunnel2",        "Tunnel3",      "CanyonTunnelIn",
        "CanyonTunnelIn2",  "CanyonTunnelIn3",  "CityToForest",     "CityToAcker",    "City",         "TokyoChekPoint",
        "CanyonCheckPoint", "ForestCheckPoint", "AckerCheckPoint",  "CityCheckPoint"};
    int i = static_cast<int>(kind);
    return i >= 0 && i < kRoadTypeCount ? names[i] : "?";
}
