#include "race/PlaceDetector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "race/Game.h"
#include "race/UIPlaces.h"

#include <cmath>

namespace {

// Whether `point` (world space) is inside `box`, faces included.
bool Inside(const engine::BoxCollider& box, const engine::Vector3& point) {
    const engine::Vector3 local = box.transform().InverseTransformPoint(point) - box.center();
    const engine::Vector3 half = box.size() * 0.5f;
    return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z;
}

} // namespace

void PlaceDetector::OnEnable() {
    const Game* game = Game::Find();
    const engine::GameObject* car = game ? game->getPlayerCar() : nullptr;
    const auto* box = GetComponent<engine::BoxCollider>();
    // A point in the car's body, above the ground the volume stands on.
    if (!place.empty() && car && box && Inside(*box, car->transform().position() + engine::Vector3(0, 0.5f, 0)))
        Announce();
}

void PlaceDetector::OnTriggerEnter(engine::Collider&) { Announce(); }

void PlaceDetector::OnTriggerExit(engine::Collider&) {
    if (UIPlaces* label = UIPlaces::singleton()) label->SetBool("fade", true);
}

void PlaceDetector::Announce() {
    UIPlaces* label = UIPlaces::singleton();
    // The same name again must not restart the fade-in.
    if (!label || label->text() == place) return;
    label->SetBool("fade", false);
    label->setText(place);
}
