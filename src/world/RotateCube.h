#pragma once
#include "engine/core/Component.h"

// Spins a display object about its up axis at 50 degrees per second.
class RotateCube : public engine::Component {
public:
    static constexpr float cSpeed = 50.f;
    void Update() override;
};
