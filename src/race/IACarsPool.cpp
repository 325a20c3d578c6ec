#include "race/IACarsPool.h"

#include "engine/core/GameObject.h"
#include "vehicles/IACarController.h"

IACarsPool::IACarsPool(int pCant) {
    root_ = engine::GameObject::Create("IACarPool");
    // Traffic templates come with the traffic itself; until then the pool holds no car.
    pool.reserve(static_cast<size_t>(pCant > 0 ? pCant : 0));
}

IACarsPool::~IACarsPool() {
    if (engine::GameObject* root = root_.get()) engine::Destroy(root);
}

engine::GameObject* IACarsPool::getIACar() {
    for (auto& ref : pool) {
        engine::GameObject* car = ref.get();
        if (!car) continue;
        auto* controller = car->GetComponent<IACarController>();
        if (controller && !controller->_isActive) return car;
    }
    return nullptr;
}

void IACarsPool::init() {
    for (auto& ref : pool) {
        engine::GameObject* car = ref.get();
        if (!car) continue;
        if (auto* controller = car->GetComponent<IACarController>()) controller->_isActive = false;
        car->transform().SetPositionAndRotation(engine::Vector3(0), engine::math::Identity());
    }
}

int IACarsPool::cantIACarActive() const {
    int active = 0;
    for (const auto& ref : pool) {
        engine::GameObject* car = ref.get();
        auto* controller = car ? car->GetComponent<IACarController>() : nullptr;
        if (controller && controller->_isActive) ++active;
    }
    return active;
}
