/*
 * Drives the player's car and the rival, mostly by writing the rigid body's velocity, with torque
 * on the rear wheels as the engine. SetUp finds the race and applies paint, lights and upgrade
 * levels. Each Update reads the inputs, works out engine speed and gear, steers and brakes, holds
 * the car inside its limits, places the wheels and then clears the steering and throttle inputs,
 * so these must be supplied anew every frame. The collision handlers change the same velocity and
 * set `choque`, which cuts the driving torque. Outside a race the movement steps are skipped, but
 * the wheels are still updated.
 */
#include "vehicles/CarController.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "market/Store.h"
#include "race/Common.h"
#include "race/Configuration.h"
#include "race/Game.h"
#include "vehicles/IACarController.h"
#include "world/CameraController.h"
#include "world/ParticleDestroyer.h"
#include "world/PrefabsList.h"

#include <algorithm>
#include <cmath>

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
namespace math = engine::math;

namespace {

// The object itself or the nearest ancestor carrying `tag` (a traffic car's colliders may sit on children).
GameObject* TaggedOwner(GameObject* go, std::string_view tag) {
    // A null object starts the walk at null, so the result is simply null.
    for (engine::Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject().CompareTag(tag)) return &t->gameObject();
    return nullptr;
}

// A headlight is its Light plus whatever hangs under it (flare, beam): all follow the switch.
void SwitchLight(engine::Light& light, bool on) {
    light.setEnabled(on);
    for (engine::Transform* child : light.transform().children()) child->gameObject().SetActive(on);
}

int LevelOf(Market::Store* store, ePlayerCarType car, eUpgradeType type) {
    // No store and no ticket both count as level 0.
    Market::TicketCarUpgrade* ticket = store ? store->FindUpgradeTicket(car, type) : nullptr;
    return ticket ? ticket->upgradeLevel() : 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------- parts

void CarController::Wheel::setSkidmark(const engine::Template& skidMark) {
    if (!transform || !collider || !skidMark.valid()) {
        engine::Log::Warning("CarController: skid mark not placed (wheel or template missing)");
        return;
    }
    // The mark sits 0.2 above the bottom of the wheel: a radius of 0.35 puts it 0.15 below the
    // wheel's centre. It hangs on the wheel's parent, so it doesn't spin with the wheel, and stays
    // hidden until WheelActions shows it.
    const Vector3 at = transform->position() - Vector3(0, collider->radius() - 0.2f, 0);
    GameObject* mark = engine::Instantiate(skidMark, at, math::Identity(), transform->parent());
    if (!mark) return;
    mark->SetActive(false);
    _skidmark = mark;
}

void CarController::Speedometer::CalcSpeed(const Vector3& currentPosition, float pVelocity) {
    // Only z counts, so sideways and vertical movement add nothing to Distance.
    const Vector3 now(0, 0, currentPosition.z);
    Distance = glm::length(lastPos - now);
    lastPos = now;
    // The sign is kept: a car rolling backwards has a negative KPH, which Update tests for after
    // the race. Code that needs the plain speed takes the absolute value.
    KPH = Common::cCoeficienteVelocidad * pVelocity;
    MPH = KPH / 1.609344f;
}

// ---------------------------------------------------------------------------------------------- set-up

CarController::CarController() {
    // The name must match the string that OnCollisionEnter passes to Invoke.
    DefineMethod("ChoqueFreno", [this] { ChoqueFreno(); });
    hornHits_.reserve(16);
}

CarController::~CarController() = default;

void CarController::Start() { SetUp(); }

void CarController::SetUp() {
    audio = GetComponent<engine::AudioSource>();
    rigidbody = GetComponent<engine::Rigidbody>();

    // The presence of an object called "Game" decides whether this is a race. Without it Update
    // skips all movement, and the car's own audio listener is switched off.
    if (GameObject* gameObjectOfRace = GameObject::Find("Game")) {
        _inGame = true;
        _game = gameObjectOfRace->GetComponent<Game>();
        if (audio) {
            audio->loop = true;
            audio->Play();
        }
    } else {
        _inGame = false;
        if (auto* listener = GetComponent<engine::AudioListener>()) listener->setEnabled(false);
    }

    if (rigidbody) rigidbody->setCenterOfMass(Vector3(0, 0.1f, 0));
    speedometer = Speedometer{};
    inputer = Inputer{};
    CollisionVelocityKPH = 0;

    PrefabsList* prefabs = nullptr;
    if (GameObject* holder = GameObject::FindWithTag("PrefabsList")) prefabs = holder->GetComponent<PrefabsList>();
    if (prefabs) {
        _sparkPrefab = prefabs->getSpark();
        _FlamesPrefab = prefabs->getCarFlames();
    }

    // The lights are switched both ways, so a car set up by day also has its flares and beams
    // turned off.
    const bool night = Configuration::Instance()->getNightMode();
    for (auto& light : frontLights)
        if (light) SwitchLight(*light, night);

    _IACarRaceLeft = false;
    _playSkidSound = false;
    _skidSoundTime = 0;

    loadUpgrades();

    // The rival leaves here with its own paint and no listener. Skid marks and the camera link are
    // set up for the player's car only, which is why later code tests both for null.
    if (!_isPlayerCar) {
        if (auto* listener = GetComponent<engine::AudioListener>()) engine::Destroy(listener);
        setIACarRaceColor();
        return;
    }

    setPlayerColor(Configuration::Instance()->getPlayerCarColor(_carType));
    if (prefabs) {
        wheelRL.setSkidmark(prefabs->getSkidMark());
        wheelRR.setSkidmark(prefabs->getSkidMark());
    }
    if (GameObject* cam = GameObject::Find("Main Camera")) _camara = cam->GetComponent<CameraController>();
}

void CarController::loadUpgrades() {
    Market::Store* store = Market::Store::Instance();
    if (!store) engine::Log::Warning("CarController: no store, upgrade levels stay at 0");
    engine.upgradeLevel = LevelOf(store, _carType, eUpgradeType::Engine);
    // The rival's engine follows the stored level for its car type, some levels lower and never
    // below 0: with engineLevelsBelow at 1, level 3 becomes 2 and level 0 stays 0.
    if (!_isPlayerCar) engine.upgradeLevel = std::max(engine.upgradeLevel - rivalCoupling.engineLevelsBelow, 0);
    if (_isPlayerCar) {
        breakSystem.upgradeLevel = LevelOf(store, _carType, eUpgradeType::Brake);
        handling.upgradeLevel = LevelOf(store, _carType, eUpgradeType::Handling);
    } else {
        // The rival always brakes and steers at the top level.
        breakSystem.upgradeLevel = Common::cMaxUpgrade;
        handling.upgradeLevel = Common::cMaxUpgrade;
    }
}

bool CarController::setPlayerColor(int pId) {
    // An index outside the paint list or an empty slot leaves the car as it was. The result is
    // also false when no body part has a renderer to paint.
    if (pId < 0 || pId >= static_cast<int>(_pinturas.size()) || !_pinturas[static_cast<size_t>(pId)]) return false;
    const Color reflect = getMaterialReflectionColor();
    bool painted = false;
    for (auto& part : _bodyParts) {
        auto* renderer = part ? part->GetComponent<engine::MeshRenderer>() : nullptr;
        if (!renderer) continue;
        // Each part gets its own clone, because the next line writes the reflection colour into
        // the material; without the clone that would change the paint in the list.
        renderer->setMaterial(_pinturas[static_cast<size_t>(pId)]->Clone());
        renderer->sharedMaterial()->SetColor("_ReflectColor", reflect);
        painted = true;
    }
    return painted;
}

void CarController::setIACarRaceColor() {
    if (!_pinturaIACarRace) return;
    const Color reflect = getMaterialReflectionColor();
    for (auto& part : _bodyParts) {
        auto* renderer = part ? part->GetComponent<engine::MeshRenderer>() : nullptr;
        if (!renderer) continue;
        renderer->setMaterial(_pinturaIACarRace->Clone());
        renderer->sharedMaterial()->SetColor("_ReflectColor", reflect);
    }
}

Color CarController::getMaterialReflectionColor() const {
    // The dim reflection is used only for night races; a car outside a race keeps 0.1 even in
    // night mode.
    const float c = Configuration::Instance()->getNightMode() && _inGame ? 0.025f : 0.1f;
    return Color(c, c, c, 1);
}

void CarController::ColorRearLights(const Color& color, bool pEnabled) {
    for (auto& light : rearLights) {
        if (!light) continue;
        light->color = color;
        light->setEnabled(pEnabled);
        // The lamp glass glows with the light and stays a dark red when it is off.
        if (auto* lamp = light->GetComponent<engine::MeshRenderer>()) {
            // The minimums give the glass its dark red: black light yields (0.35, 0.03, 0.03),
            // full red yields (1, 0.03, 0.03). As this runs every frame, the colour is written
            // only when it differs.
            const Color glass(std::max(color.r, 0.35f), std::max(color.g, 0.03f), std::max(color.b, 0.03f), 1);
            if (lamp->material() && lamp->material()->color() != glass) lamp->material()->setColor(glass);
        }
    }
}

// Without a game the car is in no state at all, so this is false for each one asked.
bool CarController::InState(eGameState state) const { return _game && _game->getGameState() == state; }

// ---------------------------------------------------------------------------------------------- frame

void CarController::Update() {
    const float dt = engine::Time::deltaTime();
    engine::Rigidbody* rb = rigidbody.get();

    if (_inGame && rb) {
        Game* game = _game.get();
        const Vector3 position = transform().position();
        // Both positions are refreshed before the rival's input step, and WheelActions and
        // limitMovements later compare them for the gap. If no player car is found, the last known
        // player values stay in use.
        _posIA = position.z;
        if (GameObject* player = game ? game->getPlayerCar() : nullptr) {
            _posPlayer = player->transform().position().z;
            auto* playerBody = player->GetComponent<engine::Rigidbody>();
            _velPlayer = playerBody ? playerBody->velocity().z : 0.f;
        }
        if (!_isPlayerCar) updateInputIACarRace();

        speedometer.CalcSpeed(position, rb->velocity().z);
        // The engine speed is taken in the gear held so far. A shift on the next line doesn't
        // recompute it, so the pitch and the torque limit see the new gear one frame later.
        engine.RPM = CalcEngineRPM(engine.currentGear);
        ShiftGears();
        // Pitch rises with engine speed: half of the maximum gives 0.75 and the full maximum 1.25.
        // The cap of 2 is reached at 1.75 times the maximum.
        if (audio) audio->pitch = std::min(std::abs(engine.RPM / engine.maxRPM()) + 0.25f, 2.f);

        if (InState(eGameState::play)) {
            if (inputer.horn) {
                tocarBocina();
                // Cleared here so that one press sounds the horn once.
                inputer.horn = false;
            }
            const Vector3 v = rb->velocity();
            // Steering changes the sideways speed directly. With H = 20 and a 0.02 s frame, full
            // input adds 0.8, no input keeps 88 percent of the speed, and the limit is 11 either
            // way.
            const float H = handling.handlingForce();
            float vx = v.x;
            if (inputer.horizontal != 0)
                vx += dt * inputer.horizontal * H * 2;
            else
                vx *= 1 - dt * H * 0.3f;
            const float limit = H * 0.05f + 10;
            if (std::abs(vx) > limit) vx = std::copysign(limit, vx);
            float vz = v.z;
            // Braking takes speed off directly, and the rival loses it twice as fast. It can't
            // stop the car during play, because limitMovements lifts a forward speed below 5 back
            // to 5 in the same frame.
            if (inputer.vertical < 0) {
                if (vz < 0)
                    vz = 0;
                else
                    vz -= dt * breakSystem.breakForce() * (_isPlayerCar ? 1.f : 2.f);
            }
            rb->setVelocity(Vector3(vx, v.y, vz));
        } else if ((InState(eGameState::end) || InState(eGameState::revive)) && speedometer.KPH < 0) {
            // Once the race is over or waits for a revive, a car that starts to roll backwards is
            // stopped outright.
            rb->setVelocity(Vector3(0));
        }

        // With health or time at zero the drag grows by 0.1 per frame, not per second, so going
        // from 0 to 40 takes about 400 frames.
        if (game && (game->_healt == 0 || game->_timer == 0)) rb->setDrag(std::min(rb->drag() + 0.1f, 40.f));

        limitMovements();
    }

    // The wheels read the inputs for torque, steering angle and skid marks, so this must come
    // before the inputs are cleared.
    WheelActions(wheelFL);
    WheelActions(wheelFR);
    WheelActions(wheelRL);
    WheelActions(wheelRR);

    if (_isPlayerCar) {
        const bool skidding =
            (inputer.horizontal > 0.5f || inputer.horizontal < -0.5f || inputer.vertical < 0) && speedometer.KPH > 75;
        if (skidding) {
            _skidSoundTime += dt;
            // A skid must last more than 0.1 s to be heard, and it is heard once: the flag is
            // raised again only when the skid ends.
            if (_skidSoundTime > 0.1f) {
                _skidSoundTime = 0;
                if (_playSkidSound) {
                    if (_game) _game->playSkidSound();
                    _playSkidSound = false;
                }
            }
        } else {
            _skidSoundTime = 0;
            _playSkidSound = true;
        }
    }

    // The lights stay enabled all the time; black stands for not braking.
    ColorRearLights(inputer.vertical < 0 ? Color(1, 0, 0, 1) : Color(0, 0, 0, 1), true);

    // An input that isn't written again before the next Update counts as released.
    inputer.vertical = 0;
    inputer.horizontal = 0;
}

void CarController::updateInputIACarRace() { rivalDriver_.updateInputIACarRace(*this); }

float CarController::detectForwardCars() { return rivalDriver_.detectForwardCars(*this); }

float CarController::CalcEngineRPM(int gearIndex) const {
    float ratio = 0;
    // A gear outside the table keeps ratio 0, which gives the idle value below.
    if (gearIndex >= 0 && gearIndex < static_cast<int>(engine.gearRatios.size()))
        ratio = engine.gearRatios[static_cast<size_t>(gearIndex)];
    const float rl = wheelRL.collider ? wheelRL.collider->rpm() : 0.f;
    const float rr = wheelRR.collider ? wheelRR.collider->rpm() : 0.f;
    // Never under 1000, even at a standstill. Rear wheels at 500 each with ratio 3 give 1200,
    // while 100 each would give 240 and so return 1000.
    return std::max((rl + rr) * 0.4f * ratio, 1000.f);
}

void CarController::ShiftGears() {
    const int gears = static_cast<int>(engine.gearRatios.size());
    const float rmax = engine.maxRPM();
    // Shifting up takes the lowest gear that brings the engine under its maximum. With a maximum
    // of 5000, rear wheels adding up to 5000 and ratios 3 and 2, the first gives 6000 and the
    // second 4000, so index 1 is chosen. If no gear fits, the current one stays and there are no
    // flames.
    if (engine.RPM >= rmax) {
        for (int i = 0; i < gears; ++i) {
            if (CalcEngineRPM(i) < rmax) {
                engine.currentGear = i;
                if (_playerCarBody) {
                    const Vector3 e = _playerCarBody->eulerAngles();
                    // Only the body's pitch is levelled; its yaw and roll are kept.
                    _playerCarBody->setRotation(math::Euler(0, e.y, e.z));
                }
                generateFlames();
                return;
            }
        }
    }
    // Shifting down searches from the top, so it takes the highest gear that still turns the
    // engine above its minimum.
    if (engine.RPM <= engine.minRPM) {
        for (int i = gears - 1; i >= 0; --i) {
            if (CalcEngineRPM(i) > engine.minRPM) {
                engine.currentGear = i;
                generateFlames();
                return;
            }
        }
    }
}

void CarController::generateFlames() {
    if (_FlamesPrefab.valid()) {
        engine::Transform* exhausts[2] = {_exhaust1, _exhaust2};
        for (int i = 0; i < 2; ++i) {
            if (!exhausts[i]) continue;
            engine::GameObject* flame = flames_[i].get();
            // A flame already queued for destruction can't be reused, as it is about to vanish.
            // That case and a flame without a ParticleDestroyer both lead to a new instance.
            ParticleDestroyer* replay =
                flame && !flame->destroyQueued() ? flame->GetComponent<ParticleDestroyer>() : nullptr;
            if (replay) {
                // Each exhaust keeps its flame: placed as a new one would be, and played again.
                flame->transform().SetPositionAndRotation(exhausts[i]->position(), math::Identity());
                replay->Replay();
                continue;
            }
            // Parented to the car, so the flame travels with the exhaust while it plays.
            flame = engine::Instantiate(_FlamesPrefab, exhausts[i]->position(), math::Identity(), &transform());
            if (!flame) continue;
            flames_[i] = flame;
            // Switched off when it has played, instead of removed.
            if (auto* keeper = flame->GetComponent<ParticleDestroyer>()) keeper->keep = true;
        }
    }
    if (_isPlayerCar && _game) _game->playBackfireSound();
}

void CarController::WheelActions(Wheel& wheel) {
    engine::WheelCollider* collider = wheel.collider;
    if (!collider) return;
    const float dt = engine::Time::deltaTime();
    const float F = engine.force();
    float T = F;
    float Rm = engine.maxRPM();
    if (!_isPlayerCar) {
        // The rival's engine is tied to the gap: behind it pulls harder, ahead it revs a little less.
        const float d = _posPlayer - _posIA;
        if (d > 0) {
            // Here _distPlayer holds a factor, not a distance. With boostPerMetre at 0.01, a rival
            // 50 behind gets 1 + 0.5, so torque and rev limit both grow by half.
            _distPlayer = rivalCoupling.boostPerMetre * d;
            T *= 1 + _distPlayer;
            Rm *= 1 + _distPlayer;
        } else if (d < 0) {
            // When ahead only the rev limit drops: a lead of 100 gives 0.99 of it, with the torque
            // unchanged.
            _distPlayer = 0.0001f * d;
            Rm *= 1 + 0.0001f * d;
        } else {
            _distPlayer = 0.025f;
            T *= 1.025f;
            Rm *= 1.025f;
        }
    }

    float torque = 0;
    // Only rear wheels below the rev limit get torque. Without throttle, or while `choque` is set,
    // they get a negative torque of 0.4 times the engine force, which slows the car like engine
    // braking. Front wheels, and rear wheels at the limit, get 0.
    if (!wheel.isFront && std::abs(engine.RPM) < Rm) {
        if (inputer.vertical > 0 && Rm >= 0 && !choque)
            torque = T * inputer.vertical;
        else
            torque = -0.4f * F;
    }
    collider->setMotorTorque(torque);

    const engine::Transform& ct = collider->transform();
    const Vector3 up = ct.up();
    const Vector3 centre = ct.TransformPoint(collider->center());
    // This angle is only for show, 10 degrees at full input; the sideways movement comes from the
    // velocity set in Update.
    const float steer = wheel.isFront ? inputer.horizontal * 10 : 0.f;
    // One revolution per minute is 6 degrees per second, so 600 rpm over 0.02 s turns the wheel by
    // 72 degrees. Wrapping keeps the angle small enough to stay precise on a long drive.
    wheel.rotationValue = math::WrapDegrees(wheel.rotationValue + collider->rpm() * 6 * dt);
    if (wheel.transform) {
        engine::RaycastHit hit;
        // The ray reaches as far as the tyre can at full suspension travel. On a hit the wheel
        // rests one radius above the ground; otherwise it hangs at the end of its travel.
        if (engine::Physics::Raycast(centre, -up, hit, collider->suspensionDistance() + collider->radius(),
                                     collider->layerMask(), false))
            wheel.transform->setPosition(hit.point + up * collider->radius());
        else
            wheel.transform->setPosition(centre - up * collider->suspensionDistance());
        wheel.transform->setRotation(ct.rotation() * math::Euler(wheel.rotationValue, steer, 0));
    }

    GameObject* mark = wheel._skidmark.get();
    if (!mark) return;
    // Turning marks the wheels on the outer side, the left ones in a right turn; braking marks
    // either side.
    const bool skidding = ((inputer.horizontal > 0.5f && wheel.isLeft) ||
                           (inputer.horizontal < -0.5f && !wheel.isLeft) || inputer.vertical < 0) &&
                          speedometer.KPH > 75;
    if (skidding) {
        wheel.skidmarkTime += dt;
        // The mark is visible only between 0.1 and 0.3 s of a skid. The timer runs on after that,
        // so it stays hidden for the rest of the skid.
        if (wheel.skidmarkTime > 0.3f)
            mark->SetActive(false);
        else if (wheel.skidmarkTime > 0.1f)
            mark->SetActive(true);
    } else {
        // The timer fades instead of dropping to zero, so a short gap in the input continues the
        // same skid. From 0.25 it goes to 0.125 and then 0.0625, where it is reset and the mark
        // hidden.
        wheel.skidmarkTime *= 0.5f;
        if (wheel.skidmarkTime > 0 && wheel.skidmarkTime < 0.1f) {
            wheel.skidmarkTime = 0;
            mark->SetActive(false);
        }
    }
}

void CarController::limitMovements() {
    engine::Rigidbody* rb = rigidbody.get();
    if (!rb) return;
    const float dt = engine::Time::deltaTime();
    const float roll = transform().eulerAngles().z;
    Vector3 v = rb->velocity();
    // Taken before the edge handling below replaces the sideways speed, so the lean and yaw still
    // follow the speed the steering gave.
    const float vx = v.x;

    // During play the car never stands still: its forward speed is held at 5 or more.
    if (InState(eGameState::play) && v.z < 5) {
        v.z = 5;
        rb->setVelocity(v);
    }

    Vector3 pos = transform().position();
    if (pos.y > MaxY) {
        // A car thrown too high is put back to the ceiling and sent down, whatever its vertical
        // speed was.
        v.y = -20;
        rb->setVelocity(v);
        pos.y = MaxY;
    }
    pos.y = std::max(pos.y, 0.f);

    pos.x = std::clamp(pos.x, MinX, MaxX);
    const bool pushRight = inputer.horizontal > 0 && pos.x >= MaxX;
    const bool pushLeft = inputer.horizontal < 0 && pos.x <= MinX;
    if (pushRight || pushLeft) {
        // Steering into the road's edge swaps the built-up sideways speed for a token 1, so it
        // can't pile up against the limit. The downward 5 presses the car to the ground.
        rb->setVelocity(Vector3(pushRight ? 1.f : -1.f, -5, v.z));
        // The pitch code below reads the body's angle back, so at the edge the nose movement
        // starts again from level.
        if (_playerCarBody) _playerCarBody->setRotation(math::Euler(0, 0, roll));
    }
    transform().setPosition(pos);

    const float yaw = vx * 0.7f;
    // The whole rotation is replaced, so any tumbling from the physics is dropped. A sideways
    // speed of 10 turns the car by 7 degrees.
    transform().setRotation(math::Euler(0, yaw, 0));

    if (_playerCarBody) {
        // DeltaAngle turns 0 to 360 into a signed angle: 359 becomes -1. Without it a slightly
        // raised nose would read as 359 and be cut to 2.4, snapping the nose down.
        float p = std::min(math::DeltaAngle(0, _playerCarBody->eulerAngles().x), 2.4f);
        if (inputer.vertical < 0) {
            // The nose dips at 10 degrees per second, so from level it takes 0.24 s to reach 2.4.
            // Under throttle it rises at the same rate to about -1.6, and with neither input it
            // settles back to level.
            if (p < 2.4f) p += dt * 10;
        } else if (inputer.vertical > 0) {
            if (p > -1.6f) p -= dt * 10;
        } else {
            p *= 1 - 5 * dt;
        }
        _playerCarBody->setRotation(math::Euler(p, yaw, vx * 0.5f));
    }

    if (!_isPlayerCar) {
        Vector3 now = rb->velocity();
        // This comes last, so it overrides the forward speed from torque, braking and the minimum
        // above. Too far behind, the rival moves at a multiple of the player's speed: a factor of
        // 1.2 and a player at 50 give 60. Too far ahead, it gets leadFactor times that speed
        // instead.
        if (_posIA < _posPlayer - rivalCoupling.catchUpGap) {
            now.z = rivalCoupling.catchUpFactor * _velPlayer;
            rb->setVelocity(now);
        } else if (_posIA > _posPlayer + rivalCoupling.leadGap) {
            now.z = rivalCoupling.leadFactor * _velPlayer;
            rb->setVelocity(now);
        }
    }
}

void CarController::tocarBocina() {
    if (_game) _game->playHornSound();
    const Vector3 pos = transform().position();
    // The ray starts at a fixed height of 0.5 and looks 20 ahead along the road's z axis, whatever
    // the car's yaw.
    engine::Physics::RaycastAll(Vector3(pos.x, 0.5f, pos.z), Vector3(0, 0, 1), hornHits_, 20);
    for (const engine::RaycastHit& hit : hornHits_) {
        GameObject* traffic = hit.collider ? TaggedOwner(&hit.collider->gameObject(), "IACar") : nullptr;
        if (!traffic) continue;
        if (auto* ia = traffic->GetComponent<IACarController>()) ia->darLugar();
    }
}

// ---------------------------------------------------------------------------------------------- contacts

void CarController::OnCollisionEnter(const engine::Collision& collision) {
    engine::Rigidbody* rb = rigidbody.get();
    if (!rb) return;
    if (GameObject* traffic = TaggedOwner(collision.gameObject, "IACar")) {
        auto* ia = traffic->GetComponent<IACarController>();
        if (ia && !ia->_colision) ia->setCollision();
        // The speed comes from the last Update, so it is the one before the impact and not what
        // the collision left in the body.
        const float s = std::abs(speedometer.KPH);
        // The flag on the traffic car makes each one cost health once; further contacts while it
        // is set skip the damage, the bounce and the sound.
        if (_isPlayerCar && ia && !ia->_playerCarCollision) {
            if (_game) _game->reduceHealth(s);
            ia->_playerCarCollision = true;
            choque = true;
            if (_camara) _camara->setCollision(s);
            // The car bounces back with 85 percent of its speed: 40 forwards becomes 34 backwards.
            // During play limitMovements then restores the minimum forward speed.
            rb->setVelocity(rb->velocity() * -0.85f);
            Invoke("ChoqueFreno", ChoqueSeconds);
            if (_game) _game->playCrashSound();
            SpawnSpark(collision);
        }
        if (auto* trafficBody = traffic->GetComponent<engine::Rigidbody>()) {
            // The side of the hit decides which way the traffic car spins, and the speed decides
            // how fast: 80 KPH gives 8 radians per second.
            const bool onItsLeft = transform().position().x < traffic->transform().position().x;
            // Radians per second, as the physics engine takes them.
            trafficBody->setAngularVelocity(Vector3(0, (onItsLeft ? s : -s) * 0.1f, 0));
            trafficBody->setVelocity(rb->velocity() * 0.1f);
        }
        return;
    }
    if (GameObject* rival = TaggedOwner(collision.gameObject, "IACarRace")) {
        // Touching the rival costs 15 percent of the speed but no health, and it leaves `choque`
        // unset.
        rb->setVelocity(rb->velocity() * 0.85f);
        Invoke("ChoqueFreno", ChoqueSeconds);
        // Scaled by the time scale, so slow motion separates the cars more gently: 0.2 becomes 0.1
        // at half speed.
        PushAwayFrom(*rival, 0.2f * engine::Time::timeScale());
        if (_game) _game->playCrashSound();
        SpawnSpark(collision);
    }
}

void CarController::OnCollisionStay(const engine::Collision& collision) {
    // Only the player's car moves away during a lasting contact, in small steps for as long as it
    // touches.
    if (!_isPlayerCar) return;
    GameObject* other = TaggedOwner(collision.gameObject, "IACar");
    if (!other) other = TaggedOwner(collision.gameObject, "IACarRace");
    if (other) PushAwayFrom(*other, 0.05f * engine::Time::timeScale());
}

void CarController::PushAwayFrom(const GameObject& other, float distance) {
    engine::Rigidbody* rb = rigidbody.get();
    if (!rb) return;
    Vector3 pos = rb->position();
    // Moves sideways only. With equal x the car goes to the right, so two cars exactly in line
    // still separate.
    pos.x += pos.x < other.transform().position().x ? -distance : distance;
    rb->setPosition(pos);
}

void CarController::SpawnSpark(const engine::Collision& collision) {
    // The contact list can be empty, and without a point there is nowhere to put the spark.
    if (!_sparkPrefab.valid() || collision.contacts.empty()) return;
    const Vector3 p = collision.contacts.front().point;
    // The contact's own height is replaced by 0.5, and the spark is parented to the car so that it
    // moves along.
    engine::Instantiate(_sparkPrefab, Vector3(p.x, 0.5f, p.z), math::Identity(), &transform());
}
