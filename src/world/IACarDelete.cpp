#include "world/IACarDelete.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "vehicles/IACarController.h"

void IACarDelete::Update() { transform().setRotation(engine::math::Identity()); }

void IACarDelete::OnTriggerEnter(engine::Collider& other) {
    // The traffic car's body collider sits on its tagged root; sensors are not cars.
    if (other.isTrigger()) return;
    engine::GameObject& car = other.gameObject();
    if (!car.CompareTag("IACar")) return;
    IACarController* traffic = car.GetComponent<IACarController>();
    if (!traffic || !traffic->_isActive) return;
    traffic->_isActive = false;
    traffic->init();
}
