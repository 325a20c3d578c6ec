/*
 * Turns the rival's surroundings into one frame of steering and throttle. updateInputIACarRace
 * starts from full throttle and no steering, asks detectForwardCars for a single number, and lets
 * it choose between dodging and the late cut-in. The chosen side is kept in the CarController, so
 * it lasts between frames. Each call ends in Record, which copies the standing into RaceStats.
 */
#include "vehicles/RivalDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "race/Game.h"
#include "race/RaceStats.h"
#include "vehicles/CarController.h"

#include <cmath>

using engine::GameObject;
using engine::Vector3;

namespace {

// The car a hit belongs to: the collider's object or its rigid body's.
GameObject* HitObject(const engine::RaycastHit& hit) {
    if (!hit.collider) return nullptr;
    // The body's object comes first so that a collider on a child part still leads to the object
    // compared by tag.
    if (engine::Rigidbody* body = hit.collider->attachedRigidbody()) return &body->gameObject();
    return &hit.collider->gameObject();
}

bool IsOwn(const GameObject* go, const GameObject& car) {
    for (const engine::Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &car) return true;
    return false;
}

} // namespace

float RivalDriver::detectForwardCars(CarController& car) {
    engine::Rigidbody* rb = car.rigidbody.get();
    const float vz = rb ? rb->velocity().z : 0.f;
    // Half a second of travel: at vz = 40 the rays reach 20 units. Standing still or rolling back,
    // they reach 10.
    const float reach = vz > 0 ? 0.5f * vz : 10.f;
    const Vector3 p = car.transform().position();
    Vector3 size(0);
    if (auto* box = car.GetComponent<engine::BoxCollider>())
        size = box->size() * glm::abs(car.transform().lossyScale());
    const float W = size.x, L = size.z;
    const float z0 = p.z + 0.4f * L;
    // The centre ray goes first and the first match is returned, so the result is not necessarily
    // the smallest gap of the three rays.
    for (float x : {p.x, p.x + W / 2, p.x - W / 2}) {
        engine::Physics::RaycastAll(Vector3(x, 0.5f, z0), Vector3(0, 0, 1), hits_, reach,
                                    engine::Layers::DefaultRaycastMask, false);
        for (const engine::RaycastHit& hit : hits_) {
            GameObject* other = HitObject(hit);
            if (!other || IsOwn(other, car.gameObject())) continue;
            const float oz = other->transform().position().z;
            if (other->CompareTag("IACar") && oz > p.z) return oz - p.z;
            if (other->CompareTag("PlayerCar")) return oz - p.z + 100.f;
        }
    }
    return 0.f;
}

void RivalDriver::updateInputIACarRace(CarController& car) {
    CarController::Inputer& in = car.inputer;
    in.vertical = 1;
    in.horizontal = 0;
    Game* game = car._game.get();
    const float w = game ? game->LaneWidth() : 0.f;
    const Vector3 p = car.transform().position();
    engine::Rigidbody* rb = car.rigidbody.get();
    const float vz = rb ? rb->velocity().z : 0.f;

    const float f = detectForwardCars(car);
    if (f > 0) {
        // At vz = 40 the rival brakes for a gap under 12, and only while it leads the player.
        if (car._posIA > car._posPlayer && f < 0.3f * vz) in.vertical = -1;
        if (f > 50 && engine::Random::Global().Range(0, 20) == 10) car._IACarRaceLeft = !car._IACarRaceLeft;
        // The limits are the centres of the outer lanes, 2 and 14 for w = 4. Beyond them the rival
        // must turn inwards, whatever side it had chosen.
        if (p.x < 0.5f * w) {
            car._IACarRaceLeft = false;
            in.horizontal = 1;
        } else if (p.x > 3.5f * w) {
            car._IACarRaceLeft = true;
            in.horizontal = -1;
        } else {
            in.horizontal = car._IACarRaceLeft ? -1.f : 1.f;
        }
    } else if (game) {
        // Late in the race, a player about to pass gets the rival's nose in front of it.
        GameObject* player = game->getPlayerCar();
        if (player && p.z > CutInZ) {
            const Vector3 pp = player->transform().position();
            const float lead = p.z - pp.z;
            if (lead > 1 && lead < 10 && std::abs(p.x - pp.x) > 1) in.horizontal = p.x > pp.x ? -1.f : 1.f;
        }
    }
    Record(car);
}

void RivalDriver::Record(CarController& car) {
    Game* game = car._game.get();
    if (!game) return;
    const eGameState state = game->getGameState();
    if (state == eGameState::end) {
        if (recordedEnd_) return;
        recordedEnd_ = true;
    } else if (state != eGameState::play) {
        return;
    }
    RaceStats& stats = RaceStats::Current();
    stats.rivalRan = true;
    // Positive while the player leads: 520 against 500 gives 20.
    stats.rivalGap = car._posPlayer - car._posIA;
    stats.playerWon = game->getPlayerWinRace();
}
