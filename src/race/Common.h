#pragma once

// Game-wide constants. The game-services identifiers are the ones registered for this game; they match
// the catalogue of the desktop games service (data/game_services.json), which a test checks.
struct Common {
    static constexpr int cantCars = 8;
    // Speedometer KPH = this factor x forward velocity in m/s.
    static constexpr float cCoeficienteVelocidad = 2.0f;
    // Each engine level adds 5 % to force and maximum RPM.
    static constexpr float cCoeficienteUpgrade = 0.05f;
    static constexpr int cMaxUpgrade = 3;
    // Coin price of a revive.
    static constexpr int revive_coins = 10000;

    static constexpr const char* IDLeaderBoardDistance = "CgkIlK3z9rAYEAIQBw";
    static constexpr const char* IDLeaderBoardScore = "CgkIlK3z9rAYEAIQBg";
    static constexpr const char* IDLeaderBoardMaxHighSpeedTime = "CgkIlK3z9rAYEAIQCA";
    static constexpr const char* IDLeaderBoardOppositeDistance = "CgkIlK3z9rAYEAIQCQ";

    static constexpr const char* IDAchievement_drive_safe = "CgkIlK3z9rAYEAIQAQ";
    static constexpr const char* IDAchievement_duel_master = "CgkIlK3z9rAYEAIQAg";
    static constexpr const char* IDAchievement_tune_my_ride = "CgkIlK3z9rAYEAIQAw";
    static constexpr const char* IDAchievement_checkpoint_master = "CgkIlK3z9rAYEAIQBA";
    static constexpr const char* IDAchievement_overtake_master = "CgkIlK3z9rAYEAIQBQ";

    static constexpr int IDAchievement_duel_master_limit = 25;
    static constexpr int IDAchievement_tune_my_ride_limit = 25;
    static constexpr int IDAchievement_checkpoint_master_limit = 25;
    static constexpr int IDAchievement_overtake_master_limit = 150;
};
