/*
 * Holds the settings and keeps them in step with PlayerPrefs. Input modes, car, sound and music
 * are read once by ReadStore when Instance creates the object; their setters then write both the
 * member and its key. Car colours, the camera, the input-selection flag and the lifetime counters
 * have no member, so each call goes to PlayerPrefs.
 */
#include "race/Configuration.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "market/Store.h"
#include "startup/Debug.h"

#include <algorithm>
#include <string>

namespace {

using engine::PlayerPrefs;

// Car 3 gives "PlayerCarColor_3". The enum's number is part of the key, so renumbering the cars
// would hand saved colours to other cars.
std::string ColorKey(ePlayerCarType carType) { return "PlayerCarColor_" + std::to_string(static_cast<int>(carType)); }

} // namespace

Configuration* Configuration::Instance() {
    if (!instance_) {
        // Stored first, read second: a setter called while reading would find the instance.
        instance_.reset(new Configuration());
        instance_->ReadStore();
    }
    return instance_.get();
}

// Pointers taken from Instance() earlier are invalid after this. Game mode and night mode return
// to their defaults, as they are not stored.
void Configuration::ResetInstance() { instance_.reset(); }

void Configuration::ReadStore() {
    // Both halves share one enum, with accelerator values starting at 3, so an empty store gives 0
    // for steering and 3 for the accelerator: touch buttons for both.
    _inputMode.turnMode = static_cast<eInputMode>(PlayerPrefs::GetInt("TurnMode", 0));
    _inputMode.accelerateMode = static_cast<eInputMode>(PlayerPrefs::GetInt("AccelerationMode", 3));
    const int car = PlayerPrefs::GetInt("PlayerCar", 0);
    // A hand-edited or older settings file may name a car this build does not have.
    if (car < 0 || car >= static_cast<int>(ePlayerCarType::MaxCars)) {
        engine::Log::Warning("Configuration: stored car " + std::to_string(car) + " does not exist, car 0 instead");
        // Only the member falls back; the stored number stays until setPlayerCarType writes a new
        // one. With MaxCars at 8, a stored 7 is accepted, while 8 or -1 ends here.
        _playerCarType = ePlayerCarType::CarPontiac;
    } else {
        _playerCarType = static_cast<ePlayerCarType>(car);
    }
    // A missing key means on; a stored value other than 1 means off.
    _soundEnabled = PlayerPrefs::GetInt("Sound", 1) == 1;
    _musicEnabled = PlayerPrefs::GetInt("Music", 1) == 1;
}

sInputMode Configuration::getDrivingInputMode() const {
    if (_inputMode.turnMode != eInputMode::turnAccelerometer || engine::Input::accelerometerPresent())
        return _inputMode;
    // Works on a copy, so the stored choice survives. The accelerator mode is replaced too: tilt
    // with automatic acceleration also becomes buttons for both.
    sInputMode buttons = _inputMode;
    buttons.turnMode = eInputMode::turnTouchButton;
    buttons.accelerateMode = eInputMode::accelerateTouchButton;
    return buttons;
}

void Configuration::setAccelerationMode(eInputMode mode) {
    _inputMode.accelerateMode = mode;
    PlayerPrefs::SetInt("AccelerationMode", static_cast<int>(mode));
}

void Configuration::setTurnMode(eInputMode mode) {
    _inputMode.turnMode = mode;
    PlayerPrefs::SetInt("TurnMode", static_cast<int>(mode));
}

void Configuration::setPlayerCarType(ePlayerCarType carType) {
    _playerCarType = carType;
    PlayerPrefs::SetInt("PlayerCar", static_cast<int>(carType));
}

int Configuration::getPlayerCarColor(ePlayerCarType carType) const { return PlayerPrefs::GetInt(ColorKey(carType), 0); }

void Configuration::setPlayerCarColor(ePlayerCarType carType, int IdColor) {
    PlayerPrefs::SetInt(ColorKey(carType), IdColor);
}

int Configuration::getCamara() const { return PlayerPrefs::GetInt("Camara", static_cast<int>(eCamara::Camara2)); }

void Configuration::setCamara(int camara) { PlayerPrefs::SetInt("Camara", camara); }

void Configuration::setInputSelectionShowed() { PlayerPrefs::SetInt("InputSelection", 1); }

bool Configuration::getInputSelectionShowed() const { return PlayerPrefs::GetInt("InputSelection", 0) == 1; }

void Configuration::changeSound() {
    _soundEnabled = !_soundEnabled;
    PlayerPrefs::SetInt("Sound", _soundEnabled ? 1 : 0);
}

void Configuration::changeMusic() {
    _musicEnabled = !_musicEnabled;
    PlayerPrefs::SetInt("Music", _musicEnabled ? 1 : 0);
}

float Configuration::ScaleXFactorFor(int width, int height) {
    // A window without a size would divide by zero below; it gets the neutral factor.
    if (width <= 0 || height <= 0) return 1.f;
    // 1000 x 600 gives 0.6 / 0.6 = 1, 1920 x 1080 gives about 1.07, and an upright 600 x 1000
    // gives 0.36, which is raised to 0.5.
    float factor = 0.6f / (static_cast<float>(height) / static_cast<float>(width));
    return std::clamp(factor, 0.5f, 2.0f);
}

float Configuration::getScaleXFactor() const {
    return ScaleXFactorFor(engine::Screen::width(), engine::Screen::height());
}

const char* Configuration::IngameSceneName() const {
    if (!getInputSelectionShowed()) return "SceneInputSelection";
    return _nightMode ? "SceneInGameNight" : "SceneInGame";
}

void Configuration::loadIngame() {
    if (auto* engine = engine::Engine::CurrentOrNull()) engine->scenes().LoadScene(IngameSceneName());
}

// The setters below overwrite the stored total; adding this race's share is the caller's work, as
// Game::SavePlayerGameInfo does.
int Configuration::getPlayerWonRaces() const { return PlayerPrefs::GetInt("PlayerWonRaces", 0); }
void Configuration::setPlayerWonRaces(int value) { PlayerPrefs::SetInt("PlayerWonRaces", value); }
int Configuration::getPlayerOvertakes() const { return PlayerPrefs::GetInt("PlayerOvertakes", 0); }
void Configuration::setPlayerOvertakes(int value) { PlayerPrefs::SetInt("PlayerOvertakes", value); }
int Configuration::getPlayerCheckpoints() const { return PlayerPrefs::GetInt("PlayerCheckpoints", 0); }
void Configuration::setPlayerCheckpoints(int value) { PlayerPrefs::SetInt("PlayerCheckpoints", value); }
float Configuration::getPlayerBestScore() const { return PlayerPrefs::GetFloat("PlayerBestScore", 0.f); }
void Configuration::setPlayerBestScore(float value) { PlayerPrefs::SetFloat("PlayerBestScore", value); }

void Configuration::resetGame() {
    Debug::LogError("********************   RESET GAME   ********************");
    PlayerPrefs::DeleteAll();
    if (Market::Store* store = Market::Store::Instance()) store->resetStore();
    Debug::Break();
}
