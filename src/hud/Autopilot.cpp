#include "hud/Autopilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "hud/HUD.h"
#include "race/Configuration.h"
#include "race/Game.h"
#include "vehicles/IACarController.h"

#include <algorithm>
#include <cmath>

using engine::GameObject;
using engine::Vector3;

namespace {
constexpr float kNothingAhead = 10.f; // seconds; anything beyond counts as a free lane
constexpr float kRayHeight = 0.6f;    // above the road, below the roofs of the traffic
constexpr float kRayBackOffset = 4.f; // rays start beside our tail, so cars alongside are seen
} // namespace

void Autopilot::Awake() {
    hits_.reserve(16);
    if (obstacleMask == 0) {
        obstacleMask = engine::Layers::DefaultRaycastMask;
        if (int gui = engine::Layers::NameToLayer("GUI"); gui >= 0) obstacleMask &= ~engine::Layers::Mask(gui);
    }
}

void Autopilot::OnDestroy() {
    // Leave the device level for whoever drives next.
    if (tilted_) engine::Input::setAcceleration(Vector3(0));
}

float Autopilot::TimeToReach(int lane, float laneWidth, const Vector3& carPos, float carSpeed, float& distance,
                             bool& isCar) {
    distance = lookAhead;
    isCar = false;
    const Vector3 origin(laneWidth * (lane + 0.5f), kRayHeight, carPos.z - kRayBackOffset);
    engine::Physics::RaycastAll(origin, Vector3(0, 0, 1), hits_, lookAhead + kRayBackOffset, obstacleMask, false);
    float closing = 0;
    for (const engine::RaycastHit& hit : hits_) {
        // Only moving things are traffic; the road's own scenery is left to the road. Traffic cars that
        // have not crashed have no body: they are moved along their lane at their own speed.
        engine::Rigidbody* body = hit.rigidbody ? hit.rigidbody : hit.collider ? hit.collider->attachedRigidbody()
                                                                               : nullptr;
        if (!hit.collider) continue;
        const IACarController* lane = body ? nullptr : hit.collider->gameObject().GetComponent<IACarController>();
        if (!body && !lane) continue;
        if (carRoot_ && hit.collider->transform().root() == carRoot_) continue;
        distance = std::max(0.f, hit.distance - kRayBackOffset);
        const GameObject& other = body ? body->gameObject() : hit.collider->gameObject();
        isCar = other.CompareTag("IACar") || other.CompareTag("IACarRace");
        closing = carSpeed - (body ? body->velocity().z : lane->getVelocity());
        break;
    }
    if (distance >= lookAhead) return kNothingAhead;
    // A car alongside or just behind our nose blocks the lane outright.
    if (distance < 1.f) return 0.f;
    // Not closing in: only how much room there is matters.
    if (closing <= 0.5f) return kNothingAhead * std::min(1.f, distance / 30.f);
    return std::min(kNothingAhead, distance / closing);
}

void Autopilot::Drive(HUD& hud) {
    Game* game = hud._game.get();
    GameObject* carObject = game ? game->getPlayerCar() : nullptr;
    if (!carObject) return;
    carRoot_ = carObject->transform().root();

    const Vector3 pos = carObject->transform().position();
    Vector3 velocity(0);
    if (auto* body = carObject->GetComponent<engine::Rigidbody>()) velocity = body->velocity();

    const int lanes = game->CantidadCarriles;
    const float laneWidth = game->LaneWidth();
    bool steerLeft = false, steerRight = false, brake = false, horn = false;

    if (lanes > 0 && laneWidth > 0) {
        currentLane = std::clamp(static_cast<int>(std::floor(pos.x / laneWidth)), 0, lanes - 1);
        // Look at our lane and the two beside it; further lanes are reached through those.
        float best = -1e9f;
        int bestLane = currentLane;
        float ownDistance = lookAhead;
        bool ownIsCar = false;
        for (int lane = std::max(0, currentLane - 1); lane <= std::min(lanes - 1, currentLane + 1); ++lane) {
            float distance = 0;
            bool isCar = false;
            const float t = TimeToReach(lane, laneWidth, pos, velocity.z, distance, isCar);
            float score = t;
            if (lane == currentLane) {
                clearAhead = t;
                ownDistance = distance;
                ownIsCar = isCar;
                score += 0.6f; // changing lanes must be worth it
            }
            if (lane == targetLane) score += 0.4f; // and once chosen, stick to it
            if (score > best) {
                best = score;
                bestLane = lane;
            }
        }
        targetLane = bestLane;

        // Steer for where the car will be in a moment, so it settles instead of weaving.
        const float predictedX = pos.x + velocity.x * 0.35f;
        const float error = laneWidth * (targetLane + 0.5f) - predictedX;
        steerRight = error > steerDeadBand;
        steerLeft = error < -steerDeadBand;

        brake = clearAhead < brakeTimeToReach && targetLane == currentLane;
        hornTimer_ -= engine::Time::deltaTime();
        if (ownIsCar && ownDistance < hornDistance && hornTimer_ <= 0) {
            horn = true;
            hornTimer_ = hornCooldown;
        }
    }

    if (brake) {
        hud.TouchBrake = true;
        hud.MarkHeld(HUD::Control::Brake);
    } else {
        hud.TouchAccelerate = true;
        hud.MarkHeld(HUD::Control::Accelerate);
    }
    if (horn) hud.TouchHorn = true;

    if (Configuration::Instance()->getInputMode().turnMode == eInputMode::turnAccelerometer) {
        // Tilt steering reads the device, so tilt it.
        const float tilt = steerRight ? tiltForFullLock : steerLeft ? -tiltForFullLock : 0.f;
        engine::Input::setAcceleration(Vector3(tilt, 0, 0));
        tilted_ = true;
    } else {
        if (steerLeft) {
            hud.TouchTurnLeft = true;
            hud.MarkHeld(HUD::Control::TurnLeft);
        }
        if (steerRight) {
            hud.TouchTurnRight = true;
            hud.MarkHeld(HUD::Control::TurnRight);
        }
    }
}
