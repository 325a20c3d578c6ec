/*
 * Tests a screen point against one collider by casting a ray from the camera that shows the
 * collider's layer. Only that collider is asked, so an object in front of it does not block the
 * touch.
 */
#include "crosspromo/PointerOver.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"

namespace KeloLib::KeloAds::CrossPromotion {

engine::Camera* CameraSeeingLayer(int layer) {
    engine::Camera* best = nullptr;
    for (engine::Camera* cam : engine::Camera::allCameras()) {
        if (!cam->isActiveAndEnabled() || !(cam->cullingMask & engine::Layers::Mask(layer))) continue;
        // Strictly greater, so among cameras of equal depth the first one listed stays.
        if (!best || cam->depth > best->depth) best = cam;
    }
    return best;
}

bool PointerOver(const engine::Collider* collider, engine::Vector2 screenPoint) {
    if (!collider || !collider->isActiveAndEnabled()) return false;
    const engine::Camera* cam = CameraSeeingLayer(collider->gameObject().layer());
    if (!cam) return false;
    engine::RaycastHit hit;
    return collider->Raycast(cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0}), hit, cam->farClipPlane * 2);
}

} // namespace KeloLib::KeloAds::CrossPromotion
