/*
 * Finds the object under a screen point by casting physics rays through the GUI cameras. HitAny
 * walks the camera list and leaves each cast to Hit, which answers with the object that owns the
 * collider, so a button needs a collider to be touchable.
 */
#include "menus/GuiRay.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"

engine::Camera* GuiRay::FindGuiCamera() {
    engine::Camera* found = nullptr;
    // The loop runs to the end on purpose: a later camera of that name replaces an earlier one.
    for (engine::Camera* cam : engine::Camera::allCameras())
        if (cam->gameObject().name() == kCameraName) found = cam;
    return found;
}

engine::GameObject* GuiRay::Hit(const engine::Camera* camera, engine::Vector2 screenPos, float distance,
                                std::uint32_t layerMask) {
    if (!camera) return nullptr;
    engine::RaycastHit hit;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(screenPos.x, screenPos.y, 0));
    if (!engine::Physics::Raycast(ray, hit, distance, layerMask) || !hit.collider) return nullptr;
    return &hit.collider->gameObject();
}

engine::GameObject* GuiRay::HitAny(engine::Vector2 screenPos, float distance, std::uint32_t layerMask) {
    engine::GameObject* result = nullptr;
    for (engine::Camera* cam : engine::Camera::allCameras()) {
        if (cam->gameObject().name() != kCameraName) continue;
        // Only a hit replaces the result, so a later camera that misses keeps the earlier find.
        if (engine::GameObject* go = Hit(cam, screenPos, distance, layerMask)) result = go;
    }
    return result;
}
