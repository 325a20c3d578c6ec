#pragma once
#include "vehicles/RivalCoupling.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/physics/RaycastHit.h"
#include "race/Enums.h"
#include "vehicles/RivalDriver.h"

#include <memory>
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
class Light;
class Material;
class ParticleSystem;
class Rigidbody;
class Transform;
class WheelCollider;
struct Collision;
} // namespace engine

class Game;
class CameraController;

// The drivable car: the player's car in a race, the rival of race mode (same template, IsPlayerCar false)
// and the display car of the garage (no "Game" object in the scene). Forward drive comes from the rear
// wheel colliders' motor torque; steering and braking act on the rigid body's velocity directly.
// Everything runs in Update on the scaled clock; the physics engine integrates between frames.
class CarController : public engine::Component {
public:
    // One wheel: the visible mesh and the physics wheel behind it.
    class Wheel {
    public:
        // Instantiates the skid-mark template beside the wheel mesh (same parent), at the tyre's contact.
        void setSkidmark(const engine::Template& skidMark);
        engine::GameObject* getSkidmark() const { return _skidmark.get(); }

        engine::Transform* transform = nullptr; // visible wheel mesh
        engine::WheelCollider* collider = nullptr;
        float rotationValue = 0; // accumulated spin, degrees
        float skidmarkTime = 0;
        engine::ParticleSystem* psSmoke = nullptr; // not used
        bool isFront = false;
        bool isLeft = false;
        engine::Ref<engine::GameObject> _skidmark; // player's rear wheels only
    };

    // Levels L are 0..3. force/maxRPM grow 5 % per level; the garage bars read the get*Level figures.
    class Engine {
    public:
        float force() const { return _force * (1 + 0.05f * upgradeLevel); }
        float maxRPM() const { return _maxRPM * (1 + 0.05f * upgradeLevel); }
        float getLevel() const { return LevelAt(upgradeLevel); }
        float getOriginalLevel() const { return _maxRPM * 0.01f; }
        float getMaxLevel() const { return _maxRPM * 1.15f * 0.01f; }
        float getNextLevel() const { return LevelAt(upgradeLevel < 3 ? upgradeLevel + 1 : upgradeLevel); }
        void upgrade(int pLevel) { upgradeLevel = pLevel; }

        std::vector<float> gearRatios; // first gear first (highest ratio)
        int currentGear = 0;
        float _force = 0;
        float minRPM = 0;
        int upgradeLevel = 0;
        float _maxRPM = 0;
        float RPM = 0;

    private:
        float LevelAt(int level) const { return _maxRPM * (1 + 0.05f * level) * 0.01f; }
    };

    class BreakSystem {
    public:
        float breakForce() const { return _breakForce + 2.5f * upgradeLevel; }
        float getLevel() const { return breakForce(); }
        float getOriginalLevel() const { return _breakForce; }
        float getMaxLevel() const { return _breakForce + 7.5f; }
        float getNextLevel() const { return _breakForce + 2.5f * (upgradeLevel < 3 ? upgradeLevel + 1 : upgradeLevel); }
        void upgrade(int pLevel) { upgradeLevel = pLevel; }

        int upgradeLevel = 0;
        float _breakForce = 0;
    };

    class Handling {
    public:
        float handlingForce() const { return _handlingForce + 2.5f * upgradeLevel; }
        float getLevel() const { return handlingForce(); }
        float getOriginalLevel() const { return _handlingForce; }
        float getMaxLevel() const { return _handlingForce + 7.5f; }
        float getNextLevel() const {
            return _handlingForce + 2.5f * (upgradeLevel < 3 ? upgradeLevel + 1 : upgradeLevel);
        }
        void upgrade(int pLevel) { upgradeLevel = pLevel; }

        int upgradeLevel = 0;
        float _handlingForce = 0;
    };

    // This frame's controls. The car clears the axes after each of its updates, so input that is not
    // written again next frame counts as none.
    class Inputer {
    public:
        void SetAxis(float pVertical, float pHorizontal) {
            vertical = pVertical;
            horizontal = pHorizontal;
        }
        void SetHorn(bool pHorn) { horn = pHorn; }

        bool handbreak = false; // not used
        float vertical = 0;     // > 0 accelerate, < 0 brake
        float horizontal = 0;   // > 0 right, < 0 left
        bool horn = false;      // a horn press waiting to be handled
    };

    class Speedometer {
    public:
        // Once a frame: Distance = |z - last z| (first call measures from 0), KPH = 2 x pVelocity.
        void CalcSpeed(const engine::Vector3& currentPosition, float pVelocity);

        engine::Vector3 lastPos{0};
        float KPH = 0;
        float MPH = 0;
        float Distance = 0;
    };

    CarController();
    ~CarController() override;

    // Set-up runs in Start: by then the race controller has marked the rival (IsPlayerCar false).
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

    // Upgrade levels from the store; the rival gets the player's engine level and brake/handling 3.
    void loadUpgrades();
    // True when paint pId exists and at least one body piece took it.
    bool setPlayerColor(int pId);
    void setIACarRaceColor();
    engine::Color getMaterialReflectionColor() const;
    void ColorRearLights(const engine::Color& color, bool pEnabled);

    Inputer& getInputer() { return inputer; }
    ePlayerCarType getCarType() const { return _carType; }
    bool IsPlayerCar() const { return _isPlayerCar; }
    void setIsPlayerCar(bool isPlayerCar) { _isPlayerCar = isPlayerCar; }

    // Engine speed in a gear from the rear wheels' rpm; never below 1000.
    float CalcEngineRPM(int gearIndex) const;
    void ShiftGears();
    void WheelActions(Wheel& wheel);
    void limitMovements();
    void tocarBocina();
    void generateFlames();
    void ChoqueFreno() { choque = false; }

    // Rival only: fills the Inputer for this frame (RivalDriver).
    void updateInputIACarRace();
    // Rival only: distance to what is ahead, + 100 when it is the player's car; 0 when clear (RivalDriver).
    float detectForwardCars();

    // Scene values (template) and state, in the game's declaration order.
    ePlayerCarType _carType = ePlayerCarType::CarPontiac;
    std::vector<std::shared_ptr<engine::Material>> _pinturas;
    std::shared_ptr<engine::Material> _pinturaIACarRace;
    std::vector<engine::Ref<engine::GameObject>> _bodyParts;
    engine::Transform* posAuto = nullptr; // not used
    Wheel wheelFL, wheelFR, wheelRL, wheelRR;
    Engine engine;
    BreakSystem breakSystem;
    Handling handling;
    std::vector<engine::Ref<engine::Light>> rearLights, frontLights;
    Speedometer speedometer;
    Inputer inputer;
    engine::Transform* _playerCarBody = nullptr;
    engine::Transform* _exhaust1 = nullptr;
    engine::Transform* _exhaust2 = nullptr;
    bool choque = false;
    bool _inGame = false;
    engine::Ref<Game> _game;
    engine::Ref<CameraController> _camara;
    engine::Ref<engine::AudioSource> audio;
    engine::Ref<engine::Rigidbody> rigidbody;
    bool _playSkidSound = false;
    float _skidSoundTime = 0;
    engine::Template _sparkPrefab, _FlamesPrefab;
    float CollisionVelocityKPH = 0;
    bool _IACarRaceLeft = false;
    bool _isPlayerCar = true;
    float _posIA = 0, _posPlayer = 0, _velPlayer = 0, _distPlayer = 0;
    RivalCoupling rivalCoupling; // the rival's only

    // Lowest and highest x of the car on the road, and the ceiling of its height.
    static constexpr float MinX = 2.f;
    static constexpr float MaxX = 15.f;
    static constexpr float MaxY = 0.5f;
    // A crash blocks forward drive this long.
    static constexpr float ChoqueSeconds = 1.5f;

private:
    void SetUp();
    // False without a race controller.
    bool InState(eGameState state) const;
    // Sideways away from `other`, from the rigid body's position.
    void PushAwayFrom(const engine::GameObject& other, float distance);
    void SpawnSpark(const engine::Collision& collision);

    std::vector<engine::RaycastHit> hornHits_; // reused by every horn ray
    RivalDriver rivalDriver_;
    // The backfire flame of each exhaust, made at the first gear change and played again at the next ones.
    engine::Ref<engine::GameObject> flames_[2];
};
