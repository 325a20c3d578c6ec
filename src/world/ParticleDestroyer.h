#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

// On a one-off effect (crash sparks, backfire flames): removes the effect object once its particle
// system has finished, or with `keep` switches it off so its owner can play it again (Replay). An object
// without a particle system stays.
class ParticleDestroyer : public engine::Component {
public:
    // Removes the effect object now (at the end of this frame).
    void DestroyNow();
    // Plays the effect again from its start: switched on at once, emitting from the next frame, as a
    // new copy made now would.
    void Replay();

    void Start() override;
    void Update() override;

    engine::Ref<engine::ParticleSystem> ps; // the first one on the object or its children, taken on start
    bool keep = false;                      // switched off instead of removed once finished

private:
    bool replay_ = false;
};
