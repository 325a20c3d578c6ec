/*
 * Turns the object about the z axis around its parent's position on unscaled time, or on the spot
 * when it has no parent.
 */
#include "crosspromo/BubbleChildController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace KeloLib::KeloAds::CrossPromotion {

void BubbleChildController::Update() {
    if (!_rotate) return;
    engine::Transform* parent = transform().parent();
    const engine::Vector3 centre = parent ? parent->position() : transform().position();
    transform().RotateAround(centre, {0, 0, 1}, _rotationSpeed * engine::Time::unscaledDeltaTime());
}

} // namespace KeloLib::KeloAds::CrossPromotion
