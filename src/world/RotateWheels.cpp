/*
 * Applies one shared spin step per frame to each listed wheel, skipping references that are empty.
 */
#include "world/RotateWheels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void RotateWheels::Update() { WheelAlign(); }

void RotateWheels::WheelAlign() {
    const float step = speed * engine::Time::deltaTime();
    for (auto& w : _wheels)
        if (w) w->transform().Rotate(engine::Vector3(-step, 0, 0)); // about the left axis, -x
}
