/*
 * Builds the traffic cars once, then hands out and parks the same instances. Whether a car is free
 * is held in its controller's _isActive flag, which the search, the reset and the count all rely
 * on. Handing out a car does not set that flag, so until the taker sets it the next request
 * returns the same car.
 */
#include "race/IACarsPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "vehicles/IACarController.h"
#include "world/PrefabsList.h"

#include <string>

IACarsPool::IACarsPool(int pCant) {
    root_ = engine::GameObject::Create("IACarPool");
    const int count = pCant > 0 ? pCant : 0;
    pool.reserve(static_cast<size_t>(count));
    controllers_.reserve(static_cast<size_t>(count));

    PrefabsList* lists = nullptr;
    if (engine::GameObject* holder = engine::GameObject::FindWithTag("PrefabsList"))
        lists = holder->GetComponent<PrefabsList>();
    if (!lists) lists = PrefabsList::Instance();
    if (!lists || lists->getIACarsList().empty()) {
        if (count > 0) engine::Log::Error("IACarsPool: no traffic templates; the race has no traffic");
        return;
    }
    const PrefabsList::TemplateList& templates = lists->getIACarsList();
    for (int i = 0; i < count; ++i) {
        // With 3 templates and 5 cars the indices run 0, 1, 2, 0, 1; the empty-list return above
        // keeps the modulo from dividing by zero.
        const engine::Template& tmpl = templates[static_cast<size_t>(i) % templates.size()];
        engine::GameObject* car =
            engine::Instantiate(tmpl, engine::Vector3(0), engine::math::Identity(), &root_->transform());
        if (!car) continue;
        IACarController* controller = car->GetComponent<IACarController>();
        if (!controller) {
            engine::Log::Error("IACarsPool: traffic template \"" + tmpl.name + "\" has no IACarController");
            engine::Destroy(car);
            continue;
        }
        // Both lists grow together, and only for a car that has its controller, so index i means
        // the same car in each. Skipped entries leave the pool smaller than requested.
        pool.emplace_back(car);
        controllers_.emplace_back(controller);
    }
}

IACarsPool::~IACarsPool() {
    if (engine::GameObject* root = root_.get()) engine::Destroy(root);
}

IACarController* IACarsPool::controller(int i) const {
    if (i < 0 || i >= static_cast<int>(controllers_.size())) return nullptr;
    return controllers_[static_cast<size_t>(i)].get();
}

engine::GameObject* IACarsPool::getIACar() {
    // Runs over pool but reads controllers_, which works because the two have equal length.
    for (size_t i = 0; i < pool.size(); ++i) {
        IACarController* car = controllers_[i].get();
        if (car && !car->_isActive) return &car->gameObject();
    }
    return nullptr;
}

void IACarsPool::init() {
    for (auto& ref : controllers_) {
        IACarController* car = ref.get();
        if (!car) continue;
        car->_isActive = false;
        car->init();
        car->transform().SetPositionAndRotation(engine::Vector3(0), engine::math::Identity());
    }
}

int IACarsPool::cantIACarActive() const {
    int active = 0;
    for (const auto& ref : controllers_)
        if (IACarController* car = ref.get(); car && car->_isActive) ++active;
    return active;
}
