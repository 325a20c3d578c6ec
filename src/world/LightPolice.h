#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class LensFlare;
}

// The roof lights of a police car: blue and red flares alternating about 1.6 times a second.
class LightPolice : public engine::Component {
public:
    void Start() override;
    void Update() override;

    engine::Ref<engine::LensFlare> _LightBlue; // scene values
    engine::Ref<engine::LensFlare> _LightRed;
};
