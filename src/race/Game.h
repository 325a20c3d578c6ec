#pragma once
#include "vehicles/RivalCoupling.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "race/Enums.h"
#include "race/GameState.h"
#include "race/IACarsPool.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
} // namespace engine
class PrefabsList;

// The controller of one race, on the scene object "Game" of both race scenes. Creates the player's
// car, the rival (race mode), the first road segment and the traffic pool; runs the state machine
// over GameState; keeps the race counters; pays the results; plays the race's one-shot sounds.
// Other components read the counters directly (_healt, _timer, _score, ...).
class Game : public engine::Component {
public:
    // --- State machine ---
    // Requests a state; `revive` becomes `end` unless a rewarded video is available or the player holds
    // at least Common::revive_coins. The GUI follows. Entering `play` starts the "Game" audio source.
    void setGameState(eGameState pState);
    // Sets the state without telling the GUI.
    void setSimpleGameState(eGameState pState);
    eGameState getGameState() const;
    // Starts (or restarts) a race in this scene; enters `begin`.
    void init();
    // Continues after a paid or watched revive; enters `begin`.
    void setRevive();
    void setRevivePosition(float x, float y, float z) { revivePosition = {x, y, z}; }
    void setVioVideo(bool watching) { viendoVideo = watching; }

    // --- Counters ---
    float getTimer() const { return _timer; }
    float getHealth() const { return _healt; }
    // Health -= 0.1 x pValue; 1 or less becomes 0.
    void reduceHealth(float pValue);
    float getScore() const { return _score; }
    float getDistance() const { return _distance; }
    float getRaceDistance() const { return RaceDistance - _distance; }
    float getOppositeDistance() const { return _oppositeDistance; }
    float getTotalHighSpeedTime() const { return _totalHighSpeedTime; }
    float getLastHighSpeedTime() const { return _lastHighSpeedTime; }
    float getMaxHighSpeedTime() const { return _maxHighSpeedTime; }
    int getOverTakes() const { return _cantOverTakes; }
    int getCheckPointCount() const { return _checkPointCount; }
    bool getPlayerWinRace() const { return _playerWinRace; }
    int getMinVelocityOverTake() const { return MinVelocityOverTake; }
    bool GetModoDebug() const { return _modoDebug; }
    // Distance and score from `Distance` metres of forward travel.
    void addDistance(float pDistance);
    // One frame of high-speed driving: streak, total and score; a cleared streak restarts from 0.
    void addHighSpeedTime(float dt);
    void addOppositeDistance(float pDistance);
    void addOvertake();
    void addcheckPoint();
    // The clock is set (not added to): CheckpointTime less CheckpointTimeStep for every earlier gate,
    // never below MinCheckpointTime.
    void addTime();

    // One frame of the driving counters from the car's speedometer: `distance` metres of forward travel
    // at `kph`, the car at x = `carX`, `dt` seconds of frame time. Called by Update in `play`.
    void DrivingStep(float distance, float kph, float carX, float dt);

    // --- Countdown: one step per frame in `begin` ---
    void updateCountDown();

    // --- Results ---
    float getCoeficienteMoney() const;
    // floor(score x coefficient); also written to the debug log.
    int getEarnedCoins() const;
    // Pays the coins, saves the store, reports leaderboards, updates lifetime counters and achievements.
    void SavePlayerGameInfo();

    // --- World ---
    engine::GameObject* getPlayerCar() const { return _playerCar.get(); }
    engine::GameObject* getIACar();
    int getIACarsActive() const;
    void instantiateIACars(int pCant);
    int getRoadCount() const { return _roadCount; }
    void setRoadCount(int count) { _roadCount = count; }
    int getMaxRoadCount() const { return _maxRoadCount; }
    void setMaxRoadCount(int count) { _maxRoadCount = count; }
    eRoadType getRoadType() const { return _roadType; }
    void setRoadType(eRoadType kind) { _roadType = kind; }
    // Road chain: picks one of the six circuits; clears and places the first segment; fog and ambient
    // colours of the current road kind (every frame).
    void SelectRandomCircuit();
    void crearRoad();
    void FogDetection();
    void crearPlayerCar(bool revive);
    void crearIACarRace();
    // Lane width AnchoRoad / CantidadCarriles.
    float LaneWidth() const { return CantidadCarriles > 0 ? AnchoRoad / CantidadCarriles : AnchoRoad; }

    // --- Sounds (one-shots on the "Game" audio source) ---
    void playHornSound();
    void playCrashSound();
    void playSkidSound();
    void playBackfireSound();
    void playButtonSound();
    void playCheckPoint();
    // In-game or menu music on "MusicSource".
    void setMusic(bool pInGame);

    // The race controller of the scene (component of "Game"); null when none.
    static Game* Find();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // --- Scene values (set by the scene builder from data/race.json) ---
    bool _modoDebug = false;
    ePlayerCarType PlayerCarType = ePlayerCarType::CarPontiac;
    eGameMode GameMode = eGameMode::OneWay;
    float MaxHealth = 0;
    int MinVelocityOverTake = 0;
    int MinVelocityHighSpeed = 0;
    int MinVelocityOppositeDistance = 0;
    int ScoreOverTake = 0;
    int ScoreHighSpeedTime = 0;
    int ScoreDistance = 0;
    int ScoreOppositeDistance = 0;
    int ScoreCheckpoint = 0;
    int ScoreWinRace = 0;
    int MaxIACarPool = 0;
    float InitialTime = 0;
    float CheckpointTime = 0;
    // Each gate passed takes this much off the clock the next gate sets, down to MinCheckpointTime,
    // so a race ends by the clock sooner or later however well it goes.
    float CheckpointTimeStep = 0;
    float MinCheckpointTime = 0;
    RivalCoupling Rival; // given to the rival car of race mode
    float RaceDistance = 0;
    float CoeficienteMoneyDay = 0;
    float CoeficienteMoneyNight = 0;
    std::shared_ptr<engine::AudioClip> _hornSound, _skidSound, _backfireSound, _buttonSound, __checkpoinSound;
    std::vector<std::shared_ptr<engine::AudioClip>> _crashSounds;
    std::shared_ptr<engine::AudioClip> IACarHornSound;
    float AnchoRoad = 0;
    int CantidadCarriles = 0;
    // The overtake volume given to a player's car whose template brings none (x across, y up, z along).
    engine::Vector3 OvertakeVolumeSize{0};

    // --- Race state (reset by init) ---
    std::unique_ptr<GameState> gameState;
    float _timer = 0;
    float _healt = 0;
    float _score = 0;
    float _distance = 0;
    float _oppositeDistance = 0;
    float _maxPosOppositeDistance = 0;
    float _totalHighSpeedTime = 0;
    float _lastHighSpeedTime = 0;
    float _maxHighSpeedTime = 0;
    bool _clearLastHighSpeedTime = false;
    int _cantOverTakes = 0;
    int _checkPointCount = 0;
    bool _playerWinRace = false;
    // The player's best score when this race started, so the end screen can tell a new best
    // whether or not this race's booking has run yet.
    float _bestScoreBefore = 0;
    int _countDownCount = 0;
    float _countDownTime = 0;
    int _roadCount = 1;
    int _maxRoadCount = 0;
    eRoadType _roadType = eRoadType::TokyoCity;
    int circuito = 2;
    std::unique_ptr<IACarsPool> _iaCarsPool;
    engine::Ref<engine::GameObject> _playerCar;
    engine::Ref<PrefabsList> _PrefabsList;
    engine::Vector3 revivePosition{0};
    bool viendoVideo = false;

private:
    void UpdateDrivingCounters();
    void PublishStats();
    void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip);
    void SetCountDown(int count);
    void DestroyCarShadows();
    // `stored` when the player owns it (or there is no store to ask); else car 0, stored from now on.
    static ePlayerCarType OwnedCar(ePlayerCarType stored);

    engine::Ref<engine::AudioSource> audio_;
};
