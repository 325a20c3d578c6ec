#pragma once
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Collider;
class GameObject;
} // namespace engine

namespace KeloLib::KeloAds::CrossPromotion {

// The enabled camera of highest depth that draws `layer`, or null.
engine::Camera* CameraSeeingLayer(int layer);
// Whether a touch at `screenPoint` (pixels) lies over `collider`, seen through the camera that draws its
// object's layer. False without such a camera or collider.
bool PointerOver(const engine::Collider* collider, engine::Vector2 screenPoint);

} // namespace KeloLib::KeloAds::CrossPromotion
