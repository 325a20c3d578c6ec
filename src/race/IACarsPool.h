#pragma once
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class GameObject;
}
class IACarController;

// The fixed pool of traffic cars of one race. On construction it makes the empty object "IACarPool" and
// fills the pool by cycling through the traffic templates of the template lists (entry i is template
// i mod count), every car built at the origin under "IACarPool". Cars are never destroyed during a
// race, only parked; destroying the pool removes "IACarPool" and its cars.
class IACarsPool {
public:
    // Without template lists or traffic templates the pool stays empty (logged).
    explicit IACarsPool(int pCant);
    ~IACarsPool();
    IACarsPool(const IACarsPool&) = delete;
    IACarsPool& operator=(const IACarsPool&) = delete;

    // First car in pool order that is not active; null when none.
    engine::GameObject* getIACar();
    // Parks every car: inactive, init(), at the origin, unrotated (race start, revive).
    void init();
    int cantIACarActive() const;
    int size() const { return static_cast<int>(pool.size()); }
    // The controller of pool entry i; null when out of range or gone.
    IACarController* controller(int i) const;

    std::vector<engine::Ref<engine::GameObject>> pool;

private:
    engine::Ref<engine::GameObject> root_;
    std::vector<engine::Ref<IACarController>> controllers_; // parallel to pool
};
