/*
 * Runs a race from countdown to payout. Start makes the state holder and the traffic pool, then
 * init resets the counters, picks a circuit and builds the cars and the road. Each Update acts on
 * the current state (countdown in begin, scoring and end tests in play), then applies the fog and
 * copies the counters to RaceStats. Outside Race mode an empty clock or zero health leads to
 * revive or end; setRevive returns to begin with the score kept. SavePlayerGameInfo turns the
 * score into coins, records and achievements.
 */
#include "race/Game.h"

#include "ads/KeloAds.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "hud/CountDown.h"
#include "market/Store.h"
#include "race/Common.h"
#include "race/Configuration.h"
#include "race/LeaderBoard.h"
#include "race/OvertakeCollider.h"
#include "race/RaceStats.h"
#include "race/UIPlaces.h"
#include "services/GameServicesManager.h"
#include "startup/Logger.h"
#include "vehicles/CarController.h"
#include "world/CameraController.h"
#include "world/CircuitTable.h"
#include "world/FogTable.h"
#include "world/MusicController.h"
#include "world/PrefabsList.h"

#include <algorithm>
#include <cmath>

namespace {

using engine::GameObject;
using engine::Vector3;

const char* Bool(bool value) { return value ? "True" : "False"; }

// The id is copied into a string that the callback captures by value, so it stays valid whenever
// the service answers. Without a service nothing is requested or logged.
void Unlock(const char* id) {
    GameServicesManager* services = GameServicesManager::GetInstance();
    if (!services) return;
    std::string achievement = id;
    services->UnlockAchievement(
        [achievement](bool success) {
            Logger::Write("Game", "Unlock achievement: " + achievement + " with result: " + Bool(success));
        },
        achievement);
}

} // namespace

// Looks the object up by its name in the scene, so renaming it breaks this. Callers must be ready
// for null.
Game* Game::Find() {
    GameObject* go = GameObject::Find("Game");
    return go ? go->GetComponent<Game>() : nullptr;
}

void Game::Awake() { audio_ = GetComponent<engine::AudioSource>(); }

void Game::Start() {
    gameState = std::make_unique<GameState>();
    setMusic(true);
    engine::AudioListener::setVolume(Configuration::Instance()->getSound() ? 1.f : 0.f);
    if (GameObject* lists = GameObject::FindWithTag("PrefabsList")) _PrefabsList = lists->GetComponent<PrefabsList>();
    _iaCarsPool = std::make_unique<IACarsPool>(MaxIACarPool);
    // Comes last because init needs the template lists for the cars and road, and the pool made
    // just above.
    init();
}

void Game::init() {
    RaceStats& stats = RaceStats::Current();
    // Cleared before the rest of init runs, since crearRoad already records the first road segment
    // in it.
    stats.Reset();
    stats.raceRan = true;

    setGameState(eGameState::begin);
    // A debug run counts up from 0, a normal one down from InitialTime.
    _timer = _modoDebug ? 0.f : InitialTime;
    _healt = MaxHealth;
    _score = 0;
    _distance = 0;
    _oppositeDistance = 0;
    _totalHighSpeedTime = 0;
    _lastHighSpeedTime = 0;
    _maxHighSpeedTime = 0;
    _clearLastHighSpeedTime = false;
    _cantOverTakes = 0;
    _checkPointCount = 0;
    _playerWinRace = false;
    _countDownCount = 0;
    _countDownTime = 0;
    if (UIPlaces* places = UIPlaces::singleton()) places->setText("");
    _roadCount = 1;

    // The order from here on matters: the circuit sets _roadType for crearRoad, and PlayerCarType
    // and GameMode decide which car crearPlayerCar builds and where it stands.
    SelectRandomCircuit();
    Configuration* config = Configuration::Instance();
    // Read before the race, because SavePlayerGameInfo may raise the stored best and the old
    // figure would be lost.
    _bestScoreBefore = config->getPlayerBestScore();
    if (!_modoDebug) PlayerCarType = OwnedCar(config->getPlayerCarType());
    GameMode = config->getGameMode();

    crearPlayerCar(false);
    crearRoad();
    if (GameMode == eGameMode::Race) crearIACarRace();
    if (_iaCarsPool) _iaCarsPool->init();
    // DrivingStep counts opposite-lane distance below this x; an AnchoRoad of 10 would put the
    // limit at 4.
    _maxPosOppositeDistance = AnchoRoad * 0.4f;

    bool night = config->getNightMode();
    if (night)
        if (GameObject* lights = GameObject::Find("RoadLights")) lights->transform().setPosition(Vector3(0));
    if (GameObject* spawner = GameObject::Find("IACarSpawner")) spawner->transform().setPosition(Vector3(10, 0, 100));
    // Follows the building of the cars, so shadows they bring along can be found as well.
    if (night) DestroyCarShadows();
    PublishStats();
}

// A car counts as owned when its ticket has a quantity above 0; a store without a ticket for it
// means not owned. With no store to ask, the stored car is accepted. The fallback to car 0 is also
// saved, so it outlasts this race.
ePlayerCarType Game::OwnedCar(ePlayerCarType stored) {
    Market::Store* store = Market::Store::Instance();
    Market::TicketCar* ticket = store ? store->FindCarTicket(stored) : nullptr;
    if (!store || (ticket && ticket->Quantity() > 0)) return stored;
    engine::Log::Warning("Game: the stored car " + std::to_string(static_cast<int>(stored)) +
                         " is not owned, the race starts with car 0");
    Configuration::Instance()->setPlayerCarType(ePlayerCarType::CarPontiac);
    return ePlayerCarType::CarPontiac;
}

void Game::DestroyCarShadows() {
    for (GameObject* shadow : GameObject::FindGameObjectsWithTag("CarShadow")) engine::Destroy(shadow);
}

// Gives up the old car before looking for a template, so a failure leaves _playerCar empty; code
// that uses the car has to test for null.
void Game::crearPlayerCar(bool revive) {
    if (GameObject* old = _playerCar.get()) engine::Destroy(old);
    _playerCar.reset();
    if (!_PrefabsList) {
        engine::Log::Error("Game: no template lists (object tagged \"PrefabsList\"); no player car");
        return;
    }
    engine::Template tmpl = _PrefabsList->getPlayerCar(PlayerCarType);
    if (!tmpl.valid()) {
        engine::Log::Error("Game: no car template for car " + std::to_string(static_cast<int>(PlayerCarType)));
        return;
    }
    Vector3 position;
    Vector3 velocity(0);
    if (GameMode == eGameMode::Race) {
        // The factors put the cars in the middle of lanes: 2.5 lane widths here and 1.5 for the
        // rival, so with lanes 4 wide they stand at x 10 and x 6.
        position = Vector3(LaneWidth() * 2.5f, 0.1f, 50.f);
    } else {
        // A revived car keeps only the z of the place where the last one stopped; x returns to the
        // middle of the road. Unlike in Race mode, the car starts already moving forward at 10.
        position = Vector3(AnchoRoad * 0.5f, 0.f, revive ? revivePosition.z : 50.f);
        velocity = Vector3(0, 0, 10.f);
    }
    GameObject* car = engine::Instantiate(tmpl, position, engine::math::Identity());
    if (!car) return;
    if (auto* body = car->GetComponent<engine::Rigidbody>()) body->setVelocity(velocity);
    _playerCar = car;
    if (OvertakeVolumeSize.x > 0) OvertakeCollider::AddTo(*car, OvertakeVolumeSize);
    if (auto* listener = car->GetComponentInChildren<engine::AudioListener>(true)) listener->setEnabled(true);
    // The camera follows a transform, so it must be given the new one each time the car is
    // replaced.
    if (GameObject* camera = GameObject::FindWithTag("MainCamera"))
        if (auto* follow = camera->GetComponent<CameraController>()) follow->setPlayerCar(&car->transform());
}

// The rival is built from the same template as the player's car, then told that it is not the
// player's. Rivals left from before are removed first.
void Game::crearIACarRace() {
    for (GameObject* rival : GameObject::FindGameObjectsWithTag("IACarRace")) engine::Destroy(rival);
    if (!_PrefabsList) return;
    engine::Template tmpl = _PrefabsList->getPlayerCar(PlayerCarType);
    if (!tmpl.valid()) return;
    GameObject* rival = engine::Instantiate(tmpl, Vector3(LaneWidth() * 1.5f, 0.2f, 50.f), engine::math::Identity());
    if (!rival) return;
    // addcheckPoint finds the rival by this tag to compare positions, and the next call removes it
    // by the same tag.
    rival->setTag("IACarRace");
    rival->setName("IACarRace");
    if (auto* car = rival->GetComponent<CarController>()) {
        car->setIsPlayerCar(false);
        car->rivalCoupling = Rival;
    }
}

void Game::Update() {
    // Without a state holder the race is treated as paused, so no counter moves.
    switch (gameState ? gameState->getGameState() : eGameState::pause) {
    case eGameState::begin: updateCountDown(); break;
    case eGameState::play:
        UpdateDrivingCounters();
        if (GameMode == eGameMode::Race) {
            // Update does not advance the clock in this mode; the finish line is simply the first
            // checkpoint counted.
            if (_checkPointCount > 0 || _healt == 0 || _timer == 0) setGameState(eGameState::end);
        } else {
            float dt = engine::Time::deltaTime();
            _timer += _modoDebug ? dt : -dt;
            // Clamped so the exact test below works: 0.01 s left and a step of 0.016 s would
            // otherwise give -0.006 and miss 0.
            if (_timer < 0) _timer = 0;
            if (_timer == 0 || _healt == 0) setGameState(eGameState::revive);
        }
        break;
    case eGameState::pause:
    case eGameState::revive:
    case eGameState::end: break;
    }
    // Both calls run in every state, so fog and published figures stay current on the pause and
    // end screens too.
    FogDetection();
    PublishStats();
}

void Game::UpdateDrivingCounters() {
    GameObject* car = _playerCar.get();
    CarController* controller = car ? car->GetComponent<CarController>() : nullptr;
    if (!controller) return;
    const CarController::Speedometer& speed = controller->speedometer;
    RaceStats::Current().Speed(speed.KPH);
    // Distance is added to the total on each frame of play, so it has to be the length of this
    // step and not a running sum.
    DrivingStep(speed.Distance, speed.KPH, car->transform().position().x, engine::Time::deltaTime());
}

// The scores add up: distance on the opposite side earns ScoreDistance and ScoreOppositeDistance,
// and time above the speed limit earns ScoreHighSpeedTime on top.
void Game::DrivingStep(float distance, float kph, float carX, float dt) {
    addDistance(distance);
    if (kph > static_cast<float>(MinVelocityHighSpeed)) {
        addHighSpeedTime(dt);
    } else {
        // Only marks the streak as finished. addHighSpeedTime zeroes it when the next one begins,
        // so the length of the last streak stays readable until then.
        _clearLastHighSpeedTime = true;
    }
    if (GameMode == eGameMode::TwoWay && carX < _maxPosOppositeDistance &&
        kph > static_cast<float>(MinVelocityOppositeDistance))
        addOppositeDistance(distance);
}

void Game::addDistance(float pDistance) {
    _distance += pDistance;
    _score += pDistance * static_cast<float>(ScoreDistance);
}

// Streaks of 3 s and then 5 s leave a total of 8, a last streak of 5 and a maximum of 5.
void Game::addHighSpeedTime(float dt) {
    if (_clearLastHighSpeedTime) {
        _lastHighSpeedTime = 0;
        _clearLastHighSpeedTime = false;
    }
    _lastHighSpeedTime += dt;
    _totalHighSpeedTime += dt;
    _score += dt * static_cast<float>(ScoreHighSpeedTime);
    if (_lastHighSpeedTime > _maxHighSpeedTime) _maxHighSpeedTime = _lastHighSpeedTime;
}

void Game::addOppositeDistance(float pDistance) {
    _oppositeDistance += pDistance;
    _score += pDistance * static_cast<float>(ScoreOppositeDistance);
}

// Takes a tenth of pValue and records a crash: 200 lowers a health of 50 to 30, and 495 would
// leave 0.5, which becomes 0.
void Game::reduceHealth(float pValue) {
    RaceStats::Current().Crash();
    _healt -= 0.1f * pValue;
    // Never left between 0 and 1, so "health is 0" is a reliable test.
    if (_healt <= 1.f) _healt = 0;
}

void Game::addOvertake() {
    _cantOverTakes += 1;
    _score += static_cast<float>(ScoreOverTake);
}

// In Race mode this decides the winner: the player wins by having the greater z, or when no rival
// is found. The win bonus grows with the car number, so car 3 earns four times ScoreWinRace, and
// _playerWinRace lets it be paid only once. The ordinary checkpoint score is for the other modes.
void Game::addcheckPoint() {
    _checkPointCount += 1;
    if (GameMode == eGameMode::Race) {
        GameObject* rival = GameObject::FindWithTag("IACarRace");
        GameObject* car = _playerCar.get();
        bool ahead = car && (!rival || car->transform().position().z > rival->transform().position().z);
        if (ahead && !_playerWinRace) {
            _playerWinRace = true;
            int carNumber = static_cast<int>(Configuration::Instance()->getPlayerCarType());
            _score += static_cast<float>(ScoreWinRace * (1 + carNumber));
        }
        return;
    }
    _score += static_cast<float>(ScoreCheckpoint);
}

// Replaces the time left instead of adding to it, and expects addcheckPoint to have counted the
// gate already. With CheckpointTime 30, a step of 2 and a minimum of 15, the first gate gives 30,
// the fourth 24 and the tenth 15, since 12 is below the minimum. A minimum set above
// CheckpointTime is cut down to it.
void Game::addTime() {
    const float earlier = static_cast<float>(std::max(_checkPointCount - 1, 0));
    _timer = std::max(CheckpointTime - CheckpointTimeStep * earlier, std::min(MinCheckpointTime, CheckpointTime));
}

// Counts steps from 0 to 4 and starts play on the fourth, after about two real seconds.
void Game::updateCountDown() {
    // Steps are measured in scaled time, which runs at 0.00001 of real time in `begin`: each step of
    // 0.000005 scaled seconds is about half a real second.
    if (_countDownTime > 0.000005f) {
        _countDownCount += 1;
        _countDownTime = 0;
        SetCountDown(_countDownCount);
    }
    if (_countDownCount == 0) SetCountDown(0);
    if (_countDownCount == 4) {
        setGameState(eGameState::play);
        // Cleared for the next countdown, since a revive passes through begin again.
        _countDownCount = 0;
        _countDownTime = 0;
    }
    float dt = engine::Time::deltaTime();
    // A frame still measured at normal speed, such as 0.016, would exceed a whole step by itself,
    // so only the tiny slowed-down values are added.
    if (dt < 0.0001f) _countDownTime += dt;
}

void Game::SetCountDown(int count) {
    if (GameObject* go = GameObject::Find("CountDown"))
        if (auto* countDown = go->GetComponent<CountDown>()) countDown->setCount(count);
}

// Asking for revive can end in a different state: it becomes end when neither a video nor enough
// coins could pay for it. Callers that need the result should read getGameState afterwards.
void Game::setGameState(eGameState pState) {
    if (!gameState) gameState = std::make_unique<GameState>();
    if (pState == eGameState::revive) {
        // Taken while the old car still exists; crearPlayerCar places the new one from it after
        // the car is gone.
        if (GameObject* car = _playerCar.get()) revivePosition = car->transform().position();
        eGameState entered = eGameState::end;
        KeloAds* ads = KeloAds::GetInstance();
        Market::Store* store = Market::Store::Instance();
        Market::Currency* coin = store ? store->FindCoin() : nullptr;
        // A revive is offered when a video can pay for it or the player has the coins.
        if ((ads && ads->IsRewardedAvailable()) || (coin && coin->Stock() >= static_cast<float>(Common::revive_coins)))
            entered = eGameState::revive;
        gameState->setGameState(entered, true);
        return;
    }
    gameState->setGameState(pState, true);
    if (pState == eGameState::play)
        if (engine::AudioSource* source = audio_.get()) source->Play();
}

void Game::setSimpleGameState(eGameState pState) {
    if (!gameState) gameState = std::make_unique<GameState>();
    gameState->setGameState(pState, false);
}

eGameState Game::getGameState() const { return gameState ? gameState->getGameState() : eGameState::play; }

// Continues the same race: score, distances, overtakes and checkpoints stay, while car, health and
// traffic are renewed. Going to begin repeats the countdown.
void Game::setRevive() {
    for (GameObject* traffic : GameObject::FindGameObjectsWithTag("IACar")) {
        if (!traffic->transform().parent()) engine::Destroy(traffic);
        traffic->transform().setPosition(Vector3(0));
    }
    crearPlayerCar(true);
    // Raises the clock to InitialTime when less is left; a larger rest, possible after losing all
    // health, is kept.
    if (_timer <= InitialTime) _timer = InitialTime;
    if (Configuration::Instance()->getNightMode()) DestroyCarShadows();
    if (_iaCarsPool) _iaCarsPool->init();
    _healt = MaxHealth;
    if (GameObject* camera = GameObject::Find("Main Camera"))
        if (auto* follow = camera->GetComponent<CameraController>()) follow->init();
    setGameState(eGameState::begin);
}

// Pauses only from begin or play, so the revive and end screens are not replaced, and not while
// viendoVideo is set. Coming back to the app changes nothing here, so the race stays paused.
void Game::OnApplicationPause(bool paused) {
    if (!paused || viendoVideo) return;
    eGameState state = getGameState();
    if (state == eGameState::begin || state == eGameState::play) setGameState(eGameState::pause);
}

float Game::getCoeficienteMoney() const {
    return Configuration::Instance()->getNightMode() ? CoeficienteMoneyNight : CoeficienteMoneyDay;
}

// Writes a log line on each call, so it does not suit use on every frame; PublishStats works out
// the figure itself.
int Game::getEarnedCoins() const {
    int coins = static_cast<int>(_score * getCoeficienteMoney());
    Logger::Write("Game", "Earned coins: " + std::to_string(coins));
    return coins;
}

// Adds this race to the lasting totals, so it must run once per race: a second call would pay the
// coins and count the overtakes again.
void Game::SavePlayerGameInfo() {
    Configuration* config = Configuration::Instance();
    // Part coins are dropped: a score of 1235 at a coefficient of 0.5 pays 617.
    int coins = static_cast<int>(std::floor(_score * getCoeficienteMoney()));
    if (Market::Store* store = Market::Store::Instance()) {
        store->Give(store->FindCoin(), static_cast<float>(coins));
        store->Save();
    } else {
        engine::Log::Error("Game: no store; " + std::to_string(coins) + " coins not paid");
    }
    RaceStats::Current().coinsPaid += coins;
    if (_score > config->getPlayerBestScore()) config->setPlayerBestScore(_score);

    if (GameObject* board = GameObject::Find("LeaderBoard")) {
        if (auto* leaderBoard = board->GetComponent<LeaderBoard>()) {
            leaderBoard->reportScore(_score);
            leaderBoard->reportMaxHighSpeedTime(_maxHighSpeedTime);
            leaderBoard->reportDistance(_distance);
            leaderBoard->reportOppositeDistance(_oppositeDistance);
        }
    }

    // In Race mode the counted gate is the finish line, so it stays out of the lifetime
    // checkpoints; a won race raises the number of wins instead.
    if (GameMode != eGameMode::Race) {
        int checkpoints = config->getPlayerCheckpoints() + _checkPointCount;
        config->setPlayerCheckpoints(checkpoints);
        if (checkpoints >= Common::IDAchievement_checkpoint_master_limit)
            Unlock(Common::IDAchievement_checkpoint_master);
    } else if (_playerWinRace) {
        if (_healt == 100.f) Unlock(Common::IDAchievement_drive_safe);
        int wins = config->getPlayerWonRaces() + 1;
        config->setPlayerWonRaces(wins);
        // With 24 wins stored, this one makes 25 and asks for the unlock. Each later win asks
        // again, as the test is "at least".
        if (wins >= Common::IDAchievement_duel_master_limit) Unlock(Common::IDAchievement_duel_master);
    }

    int overtakes = config->getPlayerOvertakes() + _cantOverTakes;
    config->setPlayerOvertakes(overtakes);
    if (overtakes >= Common::IDAchievement_overtake_master_limit) Unlock(Common::IDAchievement_overtake_master);
}

engine::GameObject* Game::getIACar() { return _iaCarsPool ? _iaCarsPool->getIACar() : nullptr; }

int Game::getIACarsActive() const { return _iaCarsPool ? _iaCarsPool->cantIACarActive() : 0; }

void Game::instantiateIACars(int pCant) { _iaCarsPool = std::make_unique<IACarsPool>(pCant); }

void Game::SelectRandomCircuit() {
    CircuitTable::Start start = CircuitTable::ForPick(engine::Random::Global().Range(0, CircuitTable::cCircuits));
    circuito = start.circuito;
    RaceDistance = start.RaceDistance;
    _roadType = start.roadType;
    _maxRoadCount = start.maxRoadCount;
}

// Places the first segment at the origin, the one init has already counted in _roadCount, and
// records it only when it was really created.
void Game::crearRoad() {
    for (GameObject* road : GameObject::FindGameObjectsWithTag("Road")) engine::Destroy(road);
    if (!_PrefabsList) return;
    engine::Template tmpl = _PrefabsList->getRandomRoad(_roadType);
    if (!tmpl.valid()) return;
    if (engine::Instantiate(tmpl, Vector3(0), engine::math::Identity())) RaceStats::Current().RoadPlaced(_roadType);
}

void Game::FogDetection() { FogTable::ApplyForActiveScene(_roadType); }

// A missing source or an unset clip is silently skipped, so the play methods below need no checks
// of their own.
void Game::PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource* source = audio_.get();
    if (source && clip) source->PlayOneShot(clip);
}

void Game::playHornSound() { PlayOneShot(_hornSound); }
void Game::playSkidSound() { PlayOneShot(_skidSound); }
void Game::playBackfireSound() { PlayOneShot(_backfireSound); }
void Game::playButtonSound() { PlayOneShot(_buttonSound); }
void Game::playCheckPoint() { PlayOneShot(__checkpoinSound); }

void Game::playCrashSound() {
    if (_crashSounds.empty()) return;
    // The pick is used directly as an index, which relies on Range leaving out its upper end.
    int pick = engine::Random::Global().Range(0, static_cast<int>(_crashSounds.size()));
    PlayOneShot(_crashSounds[static_cast<size_t>(pick)]);
}

void Game::setMusic(bool pInGame) {
    GameObject* source = GameObject::Find("MusicSource");
    MusicController* music = source ? source->GetComponent<MusicController>() : nullptr;
    if (!music) return;
    if (pInGame)
        music->setInGameMusic();
    else
        music->setMenuMusic();
}

// Copies figures and changes nothing in the race.
void Game::PublishStats() {
    RaceStats& stats = RaceStats::Current();
    stats.state = getGameState();
    stats.mode = GameMode;
    stats.night = Configuration::Instance()->getNightMode();
    stats.circuit = circuito;
    stats.score = _score;
    stats.distance = _distance;
    stats.timer = _timer;
    stats.health = _healt;
    stats.overtakes = _cantOverTakes;
    stats.checkpoints = _checkPointCount;
    stats.highSpeedTotal = _totalHighSpeedTime;
    stats.oppositeDistance = _oppositeDistance;
    stats.coinsEarned = static_cast<int>(std::floor(_score * getCoeficienteMoney()));
}

// A last copy, so changes made since the latest Update still reach RaceStats when the object goes.
void Game::OnDestroy() { PublishStats(); }
