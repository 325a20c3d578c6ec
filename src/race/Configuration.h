#pragma once
#include "race/Enums.h"

#include <memory>

// The process-wide settings: the player's lasting choices (kept in the preference store) and the
// choices for the next race (game mode, day or night), which live in memory until the app ends.
// Created on first use; never replaced.
//
// Preference keys (all integers, booleans as 1/0): "TurnMode", "AccelerationMode", "PlayerCar",
// "PlayerCarColor_<car number>", "Camara", "Sound", "Music", "InputSelection", "PlayerWonRaces",
// "PlayerOvertakes", "PlayerCheckpoints".
class Configuration {
public:
    // The one instance, created (and read from the preference store) on first use. Never null.
    static Configuration* Instance();
    // Tests: forget the instance, so the next Instance() reads the preference store again.
    static void ResetInstance();

    sInputMode getInputMode() const { return _inputMode; }
    // The scheme the race drives with: the stored one, except that tilt with nothing to supply a tilt
    // (no accelerometer, no pad motion sensor) drives with the buttons scheme. The stored choice stays.
    sInputMode getDrivingInputMode() const;
    void setAccelerationMode(eInputMode mode);
    void setTurnMode(eInputMode mode);

    eGameMode getGameMode() const { return _gameMode; }
    void setGameMode(eGameMode mode) { _gameMode = mode; } // memory only

    ePlayerCarType getPlayerCarType() const { return _playerCarType; }
    void setPlayerCarType(ePlayerCarType carType);

    // Paint index chosen for that car (0 when never chosen); each car has its own key.
    int getPlayerCarColor(ePlayerCarType carType) const;
    void setPlayerCarColor(ePlayerCarType carType, int IdColor);

    // An eCamara value.
    int getCamara() const;
    void setCamara(int camara);

    void setInputSelectionShowed();
    bool getInputSelectionShowed() const;

    // Toggle and store; applying the volume is the caller's job.
    void changeSound();
    void changeMusic();
    bool getSound() const { return _soundEnabled; }
    bool getMusic() const { return _musicEnabled; }

    bool getNightMode() const { return _nightMode; }
    void setNightMode(bool night) { _nightMode = night; } // memory only

    // 0.6 x screen width / screen height, clamped to 0.5 .. 2.0; the y factor is always 1.
    float getScaleXFactor() const;
    float getScaleYFactor() const { return 1.f; }
    // Pure form of the x factor, for any screen size.
    static float ScaleXFactorFor(int width, int height);

    // Loads the race scene of the current day/night choice, or "SceneInputSelection" until the
    // control-scheme screen has been completed once.
    void loadIngame();
    // The scene loadIngame would load now.
    const char* IngameSceneName() const;

    // Lifetime counters.
    int getPlayerWonRaces() const;
    void setPlayerWonRaces(int value);
    int getPlayerOvertakes() const;
    void setPlayerOvertakes(int value);
    int getPlayerCheckpoints() const;
    void setPlayerCheckpoints(int value);
    // The highest race score booked so far (0 before the first race).
    float getPlayerBestScore() const;
    void setPlayerBestScore(float value);

    // Wipes all saved progress: every preference key and the store.
    void resetGame();

    // Screens read and write these directly; the accessors are equivalent.
    sInputMode _inputMode;
    ePlayerCarType _playerCarType = ePlayerCarType::CarPontiac;
    eGameMode _gameMode = eGameMode::OneWay;
    bool _soundEnabled = true;
    bool _musicEnabled = true;
    bool _nightMode = false;

private:
    Configuration() = default;
    void ReadStore();

    static inline std::unique_ptr<Configuration> instance_;
};
