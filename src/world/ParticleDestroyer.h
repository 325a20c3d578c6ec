#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

// On a one-off effect (crash sparks, backfire flames): removes the effect object once its particle
// system has finished. An object without a particle system stays.
class ParticleDestroyer : public engine::Component {
public:
    // Removes the effect object now (at the end of this frame).
    void DestroyNow();

    void Start() override;
    void Update() override;

    engine::Ref<engine::ParticleSystem> ps; // the first one on the object or its children, taken on start
};
