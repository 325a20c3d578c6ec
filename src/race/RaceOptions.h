#pragma once
#include <string>

// Command-line choice for the next race. `mode` "oneway" | "twoway" | "race" sets the in-memory game
// mode (empty leaves it; anything else is logged and ignored). `car` 0..7 sets the stored player car
// (negative leaves it; above 7 is logged and ignored).
void ApplyRaceOptions(const std::string& mode, int car);
