#include "world/CarShadowController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <cmath>

void CarShadowController::LateUpdate() {
    const engine::Transform* parent = transform().parent();
    if (!parent) return;
    // A parked or standing car: the shadow is where it was left.
    if (parent->version() == followedVersion_) return;
    followedVersion_ = parent->version();
    const engine::Vector3 p = parent->position();
    const engine::Quaternion q = parent->rotation();
    // The heading straight from the car's forward axis: the same angle its Euler angles give (their
    // yaw is applied last), without the round trip through Euler angles.
    const engine::Vector3 forward = q * engine::Vector3(0, 0, 1);
    const engine::Quaternion flat = engine::math::Euler(0, glm::degrees(std::atan2(forward.x, forward.z)), 0);
    // Set as the pose under the car: its rotation's inverse is the conjugate, no matrix to invert.
    const engine::Quaternion toLocal = glm::conjugate(q);
    transform().setLocalPosition(toLocal * (engine::Vector3(p.x, cHeight, p.z) - p) / parent->lossyScale());
    transform().setLocalRotation(glm::normalize(toLocal * flat));
}
