#include "race/OvertakeCollider.h"

#include "race/ContactObject.h"
#include "race/Game.h"
#include "race/RaceStats.h"
#include "vehicles/CarController.h"
#include "vehicles/IACarController.h"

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
    if (player->speedometer.KPH <= static_cast<float>(game->getMinVelocityOverTake())) return;
    game->addOvertake();
    if (traffic && !traffic->getForward()) ++RaceStats::Current().overtakesOncoming;
}
