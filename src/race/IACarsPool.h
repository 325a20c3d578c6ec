#pragma once
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class GameObject;
}

// The fixed pool of traffic cars of one race. On construction it makes the empty object "IACarPool"
// that parents every pooled car. Traffic templates are not there yet, so the pool is built empty:
// getIACar() answers none and init() parks nothing.
class IACarsPool {
public:
    explicit IACarsPool(int pCant);
    ~IACarsPool();
    IACarsPool(const IACarsPool&) = delete;
    IACarsPool& operator=(const IACarsPool&) = delete;

    // First car in pool order that is not active; null when none.
    engine::GameObject* getIACar();
    // Parks every car (race start, revive).
    void init();
    int cantIACarActive() const;
    int size() const { return static_cast<int>(pool.size()); }

    std::vector<engine::Ref<engine::GameObject>> pool;

private:
    engine::Ref<engine::GameObject> root_;
};
