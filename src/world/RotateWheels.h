#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class GameObject;
}

// Spins display wheels (garage, menus) about their own left axis.
class RotateWheels : public engine::Component {
public:
    // One spin step: each wheel turns by speed x frame time degrees.
    void WheelAlign();
    void Update() override;

    std::vector<engine::Ref<engine::GameObject>> _wheels; // scene value
    float speed = 50;                                     // degrees per second
};
