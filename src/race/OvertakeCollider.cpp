/*
 * Attaches a trigger box to the player's car and counts an overtake when a traffic car's body
 * leaves it. The exit handler filters out everything else first, then passes the overtake to the
 * race controller and the statistics.
 */
#include "race/OvertakeCollider.h"

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "race/ContactObject.h"
#include "race/Game.h"
#include "race/RaceStats.h"
#include "vehicles/CarController.h"
#include "vehicles/IACarController.h"

OvertakeCollider* OvertakeCollider::AddTo(engine::GameObject& car, const engine::Vector3& size) {
    // An existing volume keeps its own dimensions; `size` is then ignored.
    if (auto* existing = car.GetComponentInChildren<OvertakeCollider>(true)) return existing;
    engine::GameObject* volume = engine::GameObject::Create("OvertakeCollider", &car.transform());
    volume->transform().setLocalPosition(engine::Vector3(0, size.y * 0.5f, 0));
    // Traffic looks ahead with rays; it must not brake for this invisible box.
    volume->setLayer(engine::Layers::IgnoreRaycast);
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->setSize(size);
    box->setIsTrigger(true);
    return volume->AddComponent<OvertakeCollider>();
}

void OvertakeCollider::OnTriggerExit(engine::Collider& other) {
    // Only the traffic car's body counts, not its sensors.
    if (other.isTrigger()) return;
    engine::Transform* parent = transform().parent();
    if (!parent || !parent->gameObject().CompareTag("PlayerCar")) return;
    engine::GameObject& leaving = ContactObject(other);
    if (!leaving.CompareTag("IACar")) return;
    auto* traffic = leaving.GetComponent<IACarController>();
    if (traffic && traffic->_colision) return;
    auto* player = parent->gameObject().GetComponent<CarController>();
    Game* game = Game::Find();
    if (!player || !game) return;
    // The limit itself does not count: with a minimum of 100, exactly 100 is rejected and 100.1
    // passes.
    if (player->speedometer.KPH <= static_cast<float>(game->getMinVelocityOverTake())) return;
    game->addOvertake();
    // An oncoming car raises both counters, so this one is a subset of the overtakes.
    if (traffic && !traffic->getForward()) ++RaceStats::Current().overtakesOncoming;
}
