/*
 * Overwrites the shadow's whole world pose from the parent's x, z and yaw, so the body's pitch,
 * roll and height don't show.
 */
#include "world/CarShadowController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

void CarShadowController::LateUpdate() {
    const engine::Transform* parent = transform().parent();
    if (!parent) return;
    const engine::Vector3 p = parent->position();
    const float yaw = parent->eulerAngles().y;
    transform().SetPositionAndRotation(engine::Vector3(p.x, cHeight, p.z), engine::math::Euler(0, yaw, 0));
}
