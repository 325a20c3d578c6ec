#pragma once
#include "engine/core/Component.h"

#include <cstdint>

// On the blob shadow child of a car (tagged "CarShadow"): keeps it flat on the road under its parent,
// turned with the car's heading only.
class CarShadowController : public engine::Component {
public:
    static constexpr float cHeight = 0.05f;
    void LateUpdate() override;

private:
    std::uint64_t followedVersion_ = 0; // the car's transform version the shadow was last placed for
};
