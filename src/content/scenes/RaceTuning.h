#pragma once
#include "vehicles/RivalCoupling.h"
#include "race/Enums.h"

#include <filesystem>
#include <string>
#include <vector>

class Game;

// The race controller's scene values, read once from data/race.json ("game": numbers and switches
// named as Game's fields; "sounds": resource paths of its clips, "play" being what the "Game" audio
// source plays when the race starts). The game holds no defaults for them: a missing or broken file
// is an error and leaves zeros.
struct RaceTuning {
    bool modoDebug = false;
    ePlayerCarType playerCarType = ePlayerCarType::CarPontiac;
    float maxHealth = 0;
    int minVelocityOverTake = 0, minVelocityHighSpeed = 0, minVelocityOppositeDistance = 0;
    int scoreOverTake = 0, scoreHighSpeedTime = 0, scoreDistance = 0, scoreOppositeDistance = 0;
    int scoreCheckpoint = 0, scoreWinRace = 0;
    int maxIACarPool = 0;
    float initialTime = 0, checkpointTime = 0, raceDistance = 0;
    float checkpointTimeStep = 0, minCheckpointTime = 0;
    RivalCoupling rival;
    float coeficienteMoneyDay = 0, coeficienteMoneyNight = 0;
    float anchoRoad = 0;
    int cantidadCarriles = 0;
    float overtakeVolume[3] = {0, 0, 0}; // width, height, length

    std::string playSound, hornSound, skidSound, backfireSound, buttonSound, checkpointSound, iaCarHornSound;
    std::vector<std::string> crashSounds;

    // The tuning of the process, loaded on first use.
    static const RaceTuning& Get();
    // False (and `error` set) when the file cannot be read or an entry is missing or of the wrong type.
    [[nodiscard]] static bool Load(const std::filesystem::path& path, RaceTuning& out, std::string& error);
    static std::filesystem::path DefaultPath();

    // Sets the scene values of `game`; the clips are loaded from the resources (registered sounds).
    void ApplyTo(Game& game) const;
    // Loads every clip named here now. The clips are made from scratch on their first load (tens of
    // milliseconds), so the loading screen makes them rather than the race's first frame.
    void LoadSounds() const;
};
