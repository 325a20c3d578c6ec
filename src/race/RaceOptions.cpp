/*
 * Turns the requested mode and car into Configuration settings, judging each on its own, so a
 * rejected mode does not stop a valid car from being set.
 */
#include "race/RaceOptions.h"

#include "engine/core/Log.h"
#include "race/Configuration.h"

void ApplyRaceOptions(const std::string& mode, int car) {
    Configuration* config = Configuration::Instance();
    if (mode == "oneway") {
        config->setGameMode(eGameMode::OneWay);
    } else if (mode == "twoway") {
        config->setGameMode(eGameMode::TwoWay);
    } else if (mode == "race") {
        config->setGameMode(eGameMode::Race);
    } else if (!mode.empty()) {
        engine::Log::Error("unknown game mode '" + mode + "' (oneway, twoway or race)");
    }
    // The limit follows MaxCars while the range in the message is literal text, so a change to the
    // enum touches both.
    if (car >= static_cast<int>(ePlayerCarType::MaxCars)) {
        engine::Log::Error("unknown car " + std::to_string(car) + " (0 to 7)");
    } else if (car >= 0) {
        config->setPlayerCarType(static_cast<ePlayerCarType>(car));
    }
}
