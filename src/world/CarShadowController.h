#pragma once
#include "engine/core/Component.h"

// On the blob shadow child of a car (tagged "CarShadow"): keeps it flat on the road under its parent,
// turned with the car's heading only.
class CarShadowController : public engine::Component {
public:
    static constexpr float cHeight = 0.05f;
    void LateUpdate() override;
};
